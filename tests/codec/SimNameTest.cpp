/*
 * Checks how contact names in SIM records are read and written. tz_sim_name_decode turns the 80,
 * 81 and 82 hex forms into text and passes any other field through unchanged. tz_sim_name_encode
 * picks a form by the context language and fits the field within an octet limit. Encoded names are
 * decoded again to check the round trip.
 */
#include "CodecContext.h"
#include "codec/SimName.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(SimName, DecodesTheSimForms) {
    struct Case {
        QString field;
        QString name;
    };
    // "81" and "82" examples after 3GPP TS 31.102 annex A.
    const Case cases[] = {
        {QStringLiteral("804F60597DFFFF"), QStringLiteral("你好")},
        {QStringLiteral("80FF0C4EFF"), QStringLiteral("，仿")},  // FF inside characters is not padding
        {QStringLiteral("800E010E02FF"), QStringLiteral("กข")},
        {QStringLiteral("81041353475355FF"), QStringLiteral("SGSU")},
        {QStringLiteral("81030BD051E1FFFF"), QStringLiteral("אQס")},
        {QStringLiteral("8102011180"), QStringLiteral("_\u0080")},
        {QStringLiteral("820305D0805051"), QStringLiteral("אPQ")},
        {QStringLiteral("Alice"), QStringLiteral("Alice")},
    };
    CodecContext c(QStringLiteral("HEBREW"));
    for (const Case& k : cases) EXPECT_EQ(tz_sim_name_decode(c.ctx, k.field), k.name) << k.field.toStdString();
}

TEST(SimName, EncodesWithinTheNameLengthAndDecodesBack) {
    struct Case {
        QString language;
        QString name;
        QString form;
    };
    const Case cases[] = {
        {QStringLiteral("CH"), QStringLiteral("王小明"), QStringLiteral("80")},
        {QStringLiteral("CHT"), QStringLiteral("陳大文"), QStringLiteral("80")},
        {QStringLiteral("THAI"), QStringLiteral("สมชาย ใจดี"), QStringLiteral("81")},
        {QStringLiteral("HEBREW"), QStringLiteral("דוד כהן"), QStringLiteral("81")},
        {QStringLiteral("HEBREW"), QStringLiteral("Bob_@"), QString()},  // nothing to code
        {QStringLiteral("EN"), QStringLiteral("Zoë"), QString()},        // other languages keep the name
    };
    for (const Case& k : cases) {
        CodecContext c(k.language);
        // 14 is the octet limit for the name field.
        const QString field = tz_sim_name_encode(c.ctx, k.name, 14);
        if (k.form.isEmpty()) {
            EXPECT_EQ(field, k.name);
            continue;
        }
        EXPECT_TRUE(field.startsWith(k.form)) << field.toStdString();
        // Two hex digits make one octet, so halving the length gives the octets used.
        EXPECT_LE(field.size() / 2, 14);
        EXPECT_EQ(tz_sim_name_decode(c.ctx, field), k.name) << k.name.toStdString();
    }
}

TEST(SimName, LongNameIsCutToFit) {
    CodecContext c(QStringLiteral("CH"));
    // 10 octets: the 80 tag takes one and each character two, so four characters fit and a fifth
    // would need 11.
    const QString field = tz_sim_name_encode(c.ctx, QStringLiteral("欧阳小明先生你好"), 10);
    EXPECT_EQ(field, QStringLiteral("80") + QStringLiteral("6B2796335C0F660E"));
    EXPECT_EQ(tz_sim_name_decode(c.ctx, field), QStringLiteral("欧阳小明"));
    CodecContext t(QStringLiteral("THAI"));
    // 8 octets in form 81: the tag, the length and the base take three, so five Thai characters
    // fit, which is 16 hex digits.
    const QString thai = tz_sim_name_encode(t.ctx, QStringLiteral("สมชายใจดีมาก"), 8);
    EXPECT_EQ(thai.size(), 16);
    EXPECT_EQ(tz_sim_name_decode(t.ctx, thai), QStringLiteral("สมชายใจดีมาก").left(5));
}

}  // namespace
}  // namespace dm

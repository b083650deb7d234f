#include "CodecContext.h"
#include "codec/Concat.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(Concat, ReferenceCounterStaysInOneOctet) {
    EXPECT_EQ(tz_next_concat_ref(QVariant()), 1);
    int16_t ref = 0;
    QVariant stored = 40;
    for (int i = 0; i < 3; ++i) stored = ref = tz_next_concat_ref(stored);
    EXPECT_EQ(ref, 43);
    EXPECT_EQ(tz_next_concat_ref(254), 255);
    EXPECT_EQ(tz_next_concat_ref(255), 0);
    EXPECT_EQ(tz_next_concat_ref(300), 45);  // a counter older versions let grow past one octet
}

TEST(Concat, Headers) {
    EXPECT_EQ(tz_concat_header(0x2A, 2, 1, true), QStringLiteral("0500032A020100"));
    EXPECT_EQ(tz_concat_header(0x2A, 2, 1, false), QStringLiteral("0500032A0201"));
    struct Case {
        QString raw;
        std::optional<ConcatInfo> info;
    };
    const Case cases[] = {
        {QStringLiteral("0500032A0201C8"), ConcatInfo{0x2A, 2, 1}},
        {QStringLiteral("06080412340302"), ConcatInfo{0x1234, 3, 2}},
        // Ports first, then the concatenation element.
        {QStringLiteral("0B05040B8423F000030A0201"), ConcatInfo{0x0A, 2, 1}},
        {QStringLiteral("0500032A02"), std::nullopt},  // shorter than its header
        {QStringLiteral("C8329BFD06"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto info = tz_concat_info(c.raw);
        ASSERT_EQ(info.has_value(), c.info.has_value()) << c.raw.toStdString();
        if (!info) continue;
        EXPECT_EQ(info->reference, c.info->reference);
        EXPECT_EQ(info->count, c.info->count);
        EXPECT_EQ(info->part, c.info->part);
    }
}

TEST(Concat, SplitsBySeptetsWithoutCuttingAnEscapeOrASurrogatePair) {
    CodecContext c;
    // 152 letters and a brace: 154 septets, so the brace starts part 2.
    const QString braces = QString(152, u'a') + u'{' + QString(10, u'b');
    ASSERT_EQ(tz_part_count(c.ctx, braces), 2);
    EXPECT_EQ(tz_part_text(c.ctx, braces, 1), QString(152, u'a'));
    EXPECT_EQ(tz_part_text(c.ctx, braces, 2), u'{' + QString(10, u'b'));
    // 159 characters with one brace are 160 septets: still one message; one more makes two.
    EXPECT_EQ(tz_part_count(c.ctx, QString(158, u'a') + u'{'), 1);
    EXPECT_EQ(tz_part_count(c.ctx, QString(159, u'a') + u'{'), 2);
    // An emoji on the 67th place moves whole to part 2.
    const QString emoji = QString(66, QChar(0x0436)) + QStringLiteral("😀") + QString(5, QChar(0x0436));
    ASSERT_EQ(tz_part_count(c.ctx, emoji), 2);
    EXPECT_EQ(tz_part_text(c.ctx, emoji, 1).size(), 66);
    EXPECT_EQ(tz_part_text(c.ctx, emoji, 3), QString());
}

// What a text costs by language: a letter of the GSM alphabet stays 7-bit in English but is
// UCS2 in the languages with their own code page; an extension character is two septets, an
// emoji two UTF-16 units.
TEST(Concat, MessageSizeByLanguage) {
    const struct {
        const char* language;
        QString text;
        bool ucs2;
        qsizetype units;
        int16_t parts;
    } cases[] = {
        {"EN", QStringLiteral("caf\u00e9"), false, 4, 1},  {"CH", QStringLiteral("caf\u00e9"), true, 4, 1},
        {"EN", QStringLiteral("{x}"), false, 5, 1},        {"EN", QStringLiteral("\U0001F600"), true, 2, 1},
        {"EN", QString(459, u'a'), false, 459, 3},         {"EN", QString(80, u'['), false, 160, 1},
        {"THAI", QString(71, QChar(0x0E01)), true, 71, 2},
    };
    for (const auto& c : cases) {
        CodecContext codec(QLatin1String(c.language));
        const MessageSize size = tz_message_size(codec.ctx, c.text);
        EXPECT_EQ(size.ucs2, c.ucs2) << c.language << c.text.size();
        EXPECT_EQ(size.units, c.units) << c.language << c.text.size();
        EXPECT_EQ(size.parts, c.parts) << c.language << c.text.size();
        EXPECT_EQ(size.parts, tz_part_count(codec.ctx, c.text));
    }
}

StoredPart part(const QString& number, int ref, int count, int p, const QString& body, int index) {
    return {number, tz_concat_header(ref, count, p, false) + QStringLiteral("C8"), QStringLiteral("0000000") + body,
            index};
}

TEST(Concat, JoinsPartsBySenderAndReference) {
    QList<StoredPart> sim{
        part("+111", 7, 3, 1, "one ", 1),   part("+222", 7, 2, 2, "other sender ", 2),
        part("+111", 7, 3, 3, "three", 3),  {"+333", "C8329BFD06", "Hello", 4},
        part("+444", 9, 2, 2, "orphan", 5), part("+555", 0x1234, 2, 1, "sixteen ", 6),
    };
    sim[5].rawUserData = QStringLiteral("060804123402010000");
    sim.append({"+555", QStringLiteral("0608041234020200"), QStringLiteral("0000000bit"), 7});

    // Part 2 has not arrived: part 1 shows with part 3.
    EXPECT_EQ(tz_joined_text(sim, 0), QStringLiteral("one three"));
    EXPECT_EQ(tz_part_indexes(sim, 0), (QList<int>{1, 3}));
    sim.append(part("+111", 7, 3, 2, "two ", 8));
    EXPECT_EQ(tz_joined_text(sim, 0), QStringLiteral("one two three"));
    EXPECT_EQ(tz_part_indexes(sim, 0), (QList<int>{1, 8, 3}));
    // Later parts and a part whose first part is missing are not listed on their own.
    EXPECT_EQ(tz_joined_text(sim, 2), QString());
    EXPECT_EQ(tz_joined_text(sim, 4), QString());
    EXPECT_EQ(tz_part_indexes(sim, 2), QList<int>{3});
    EXPECT_EQ(tz_joined_text(sim, 3), QStringLiteral("Hello"));
    EXPECT_EQ(tz_joined_text(sim, 5), QStringLiteral("sixteen bit"));
}

}  // namespace
}  // namespace dm

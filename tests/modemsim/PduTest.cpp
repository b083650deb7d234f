/*
 * Tests the SMS PDU codec and the GSM 7-bit septet packer. deliver builds SMS-DELIVER PDUs as hex,
 * one per part of the text. decode parses a PDU back into a struct with text, number, coding,
 * timestamp, TPDU length and concatenation fields, and submit builds an SMS-SUBMIT. Most tests
 * encode, then decode, and compare the decoded fields with what went in.
 */
#include "modemsim/GsmAlphabet.h"
#include "modemsim/Pdu.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace dm::sim {
namespace {

// A fixed time with a +2 hour zone (7200 seconds), so encoded timestamps are repeatable and
// compare exactly after decoding.
const QDateTime kTime(QDate(2002, 8, 26), QTime(19, 37, 41), QTimeZone(7200));

TEST(Pdu, DeliverMatchesTheTextbookPdu) {
    const QList<QByteArray> pdus = pdu::deliver(QStringLiteral("+31624000000"), QStringLiteral("+31641600986"),
                                                QStringLiteral("How are you?"), kTime, 0);
    ASSERT_EQ(pdus.size(), 1);
    // Everything but the time zone octet, which the textbook example gets wrong.
    EXPECT_TRUE(pdus[0].startsWith("07911326040000F0040B911346610089F60000208062917314"));
    EXPECT_TRUE(pdus[0].endsWith("0CC8F71D14969741F977FD07"));
    const auto d = pdu::decode(pdus[0]);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, QStringLiteral("How are you?"));
    EXPECT_EQ(d->timestamp, kTime);
    // The whole PDU is 25 octets before the zone octet, then 1 zone octet, then 12 octets from the
    // user-data length on: 38 in all. Dropping the 8-octet service centre part leaves 30.
    EXPECT_EQ(d->tpduLength, 30);
}

// Each case sits on a single-part limit: 160 septets or 70 UCS2 characters fit in one part, and
// one more character forces two. Coding 0 is 7-bit and 8 is UCS2.
TEST(Pdu, AlphabetAndPartsFollowTheText) {
    struct Case {
        QString text;
        int parts;
        int dcs;
    } cases[] = {
        {QString(160, u'a'), 1, 0}, {QString(161, u'a'), 2, 0},
        {QString(80, u'€'), 1, 0},  // two septets each: exactly 160
        {QString(81, u'€'), 2, 0},  {QStringLiteral("你好"), 1, 8},
        {QString(70, u'你'), 1, 8}, {QString(71, u'你'), 2, 8},
    };
    for (const Case& c : cases) {
        // Passes an empty service centre and a text sender, with concatenation reference 7, which
        // every part of a split text must carry back.
        const QList<QByteArray> pdus = pdu::deliver({}, QStringLiteral("Operator"), c.text, kTime, 7);
        ASSERT_EQ(pdus.size(), c.parts) << c.text.size();
        QString joined;
        for (int i = 0; i < pdus.size(); ++i) {
            const auto d = pdu::decode(pdus[i]);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->dcs, c.dcs);
            EXPECT_EQ(d->number, QStringLiteral("Operator"));
            if (c.parts > 1) {
                EXPECT_EQ(d->concatRef, 7);
                EXPECT_EQ(d->concatTotal, c.parts);
                EXPECT_EQ(d->concatSeq, i + 1);
            }
            joined += d->text;
        }
        // Joining the decoded parts in order must rebuild the text, so a split neither drops nor
        // repeats a character.
        EXPECT_EQ(joined, c.text);
    }
}

TEST(Pdu, UcsTwoUserDataIsBigEndian) {
    const QByteArray p = pdu::deliver({}, QStringLiteral("123"), QStringLiteral("你好"), kTime, 0).first();
    // User-data length 04 octets, then U+4F60 and U+597D with the high byte first.
    EXPECT_TRUE(p.endsWith("044F60597D"));
}

TEST(Pdu, MalformedPdusAreRefused) {
    // The cases are an odd hex length, non-hex digits, user data shorter than 5 septets need, and
    // one octet more than 5 septets need.
    for (const QByteArray& bad : {QByteArray("0"), QByteArray("XY"), QByteArray("0011000B913306000000F10000FF05C8329B"),
                                  QByteArray("0011000B913306000000F10000FF05C8329BFD0600")}) {
        EXPECT_FALSE(pdu::decode(bad)) << bad.constData();
    }
}

TEST(Pdu, SubmitRoundTrips) {
    // The square brackets are reachable only through the 7-bit alphabet's escape table, so this
    // round trip covers escaped characters.
    const auto d = pdu::decode(pdu::submit(QStringLiteral("+33600000001"), QStringLiteral("[x]")));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->submit);
    EXPECT_EQ(d->number, QStringLiteral("+33600000001"));
    EXPECT_EQ(d->text, QStringLiteral("[x]"));
}

TEST(Pdu, SeptetPackingWithFillBits) {
    const QByteArray septets = *gsm7::fromText(QStringLiteral("hellohello"));
    // 10 septets are 70 bits, which fill 9 octets (18 hex digits).
    EXPECT_EQ(gsm7::pack(septets).toHex().toUpper(), "E8329BFD4697D9EC37");
    // Each fill offset from 0 to 6 shifts every septet; unpacking with the same count and offset
    // must return the septets unchanged.
    for (int fill = 0; fill < 7; ++fill) EXPECT_EQ(gsm7::unpack(gsm7::pack(septets, fill), 10, fill), septets);
}

}  // namespace
}  // namespace dm::sim

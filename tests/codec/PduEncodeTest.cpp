/*
 * Checks SMS-SUBMIT encoding by tz_pdu_encode: its result string is split back into the length,
 * the PDU, the user data and the coding, and the encoded PDUs are decoded again to get back the
 * original text. The encoder picks 7-bit or UCS2 from the text, the context language and a force
 * flag, and reports the code page it chose through an in/out argument. Long texts are cut into
 * parts with tz_part_count and tz_part_text. Each part gets a concatenation header from
 * tz_concat_header, and the decoded parts are joined again.
 */
#include "CodecContext.h"
#include "codec/Concat.h"
#include "codec/PduCodec.h"
#include "codec/TextConvert.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// tpduLength stays -1 when the result string does not have the expected shape.
struct Encoded {
    int tpduLength = -1;
    QString pdu;
    QString userData;
    QString dcs;
};

// "=<length>\r<PDU>\x1A----<user data>----<coding>"
Encoded split(const QString& result) {
    Encoded e;
    const qsizetype cr = result.indexOf(u'\r');
    const qsizetype ctrlZ = result.indexOf(QChar(26));
    // A missing '=' or carriage return, or a Ctrl-Z that is missing or comes before the carriage
    // return, returns the default. indexOf gives -1 for a missing Ctrl-Z, which is always below a
    // carriage return that was found.
    if (!result.startsWith(u'=') || cr < 0 || ctrlZ < cr) return e;
    // The digits between '=' and the carriage return are the TPDU length, so "=18\r..." gives 18.
    e.tpduLength = result.mid(1, cr - 1).toInt();
    e.pdu = result.mid(cr + 1, ctrlZ - cr - 1);
    // The tail begins with ----, so splitting gives an empty first item, then the user data, then
    // the coding. Any other count leaves both fields empty.
    const QStringList rest = result.mid(ctrlZ + 1).split(QStringLiteral("----"));
    if (rest.size() == 3) {
        e.userData = rest[1];
        e.dcs = rest[2];
    }
    return e;
}

QString encode(const Deskmate& ctx, const QString& number, const QString& text, const QString& header = {},
               int16_t force = 0) {
    // Starts from the code page of the context language, which tz_pdu_encode may change through
    // its reference.
    int32_t codePage = codePageOfLanguage(ctx.gstrLanguageCode);
    return tz_pdu_encode(ctx, number, text, header, codePage, force);
}

TEST(PduEncode, SubmitByteForByte) {
    struct Case {
        const char* source;
        QString number;
        QString text;
        QString header;
        QString pdu;
        int tpduLength;
    };
    // The TPDU length is the PDU octet count without the leading service-centre octet: the Hello
    // PDU has 38 hex digits, which is 19 octets, so the length is 18. Spaces around the national
    // number are trimmed, and the number gets type 81.
    const Case cases[] = {
        {"the Hello example", QStringLiteral("+1234567890"), QStringLiteral("Hello"), QString(),
         QStringLiteral("0011000A9121436587090000AA05C8329BFD06"), 18},
        // Address and user data as in Device::Gsm's t/20pdu.t (cosimo/perl5-device-gsm).
        {"Device::Gsm international", QStringLiteral("+393289287791"), QStringLiteral("hellohello"), QString(),
         QStringLiteral("0011000C919323988277190000AA0AE8329BFD4697D9EC37"), 23},
        {"Device::Gsm national", QStringLiteral(" 3289287791 "), QStringLiteral("hellohello"), QString(),
         QStringLiteral("0011000A8123988277190000AA0AE8329BFD4697D9EC37"), 22},
        // The Cyrillic text of ModemManager's test_pdu2, sent back as UCS2.
        {"UCS2", QStringLiteral("+79037011111"), QStringLiteral("тест"), QString(),
         QStringLiteral("0011000B919730071111F10008AA080442043504410442"), 22},
        // Part 1 of 2, reference 0x2A: seven header septets (one fill bit), then "Hi".
        {"7-bit part", QStringLiteral("+1234567890"), QStringLiteral("Hi"), QStringLiteral("0500032A020100"),
         QStringLiteral("0051000A9121436587090000AA090500032A02019069"), 21},
        {"UCS2 part", QStringLiteral("+1234567890"), QStringLiteral("ж"), QStringLiteral("0500032A0202"),
         QStringLiteral("0051000A9121436587090008AA080500032A02020436"), 21},
        {"star and hash", QStringLiteral("*100#"), QStringLiteral("a"), QString(),
         QStringLiteral("00110005811A00FB0000AA0161"), 12},
    };
    CodecContext c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        const Encoded e = split(encode(c.ctx, k.number, k.text, k.header));
        EXPECT_EQ(e.pdu, k.pdu);
        EXPECT_EQ(e.tpduLength, k.tpduLength);
        // Only checks that the reported user data is the tail of the expected PDU.
        EXPECT_TRUE(k.pdu.endsWith(e.userData));
    }
}

TEST(PduEncode, CodingSchemeAndCodePage) {
    CodecContext c;
    int32_t codePage = 936;
    int16_t force = 0;
    // Plain text in a Chinese language goes 7-bit and leaves no code page.
    EXPECT_EQ(split(tz_pdu_encode(c.ctx, "1", "abc", {}, codePage, force)).dcs, QStringLiteral("00"));
    EXPECT_EQ(codePage, 0);
    // A character outside the GSM alphabet is sent as UCS2 in every language.
    for (const QString& text : {QStringLiteral("Hola ó"), QStringLiteral("naïve"), QStringLiteral("a`b")}) {
        codePage = 0;
        const Encoded e = split(tz_pdu_encode(c.ctx, "1", text, {}, codePage, force));
        EXPECT_EQ(e.dcs, QStringLiteral("08")) << text.toStdString();
        // UCS2 user data takes four hex digits per UTF-16 unit: "Hola ó" has 6 units, so 24
        // digits.
        EXPECT_EQ(e.userData.size(), text.size() * 4);
    }
    // GSM characters beyond ASCII stay 7-bit in English, but go UCS2 in the Chinese languages.
    codePage = 0;
    EXPECT_EQ(split(tz_pdu_encode(c.ctx, "1", "é{€", {}, codePage, force)).dcs, QStringLiteral("00"));
    CodecContext ch(QStringLiteral("CH"));
    codePage = 936;
    EXPECT_EQ(split(tz_pdu_encode(ch.ctx, "1", "é", {}, codePage, force)).dcs, QStringLiteral("08"));
    // The force flag.
    force = -1;
    codePage = 0;
    // A force value of -1 sends even plain ASCII as UCS2, giving 0061 0062 0063.
    EXPECT_EQ(split(tz_pdu_encode(c.ctx, "1", "abc", {}, codePage, force)).userData, QStringLiteral("006100620063"));
}

TEST(PduEncode, ExtensionCharacterCountsTwo) {
    CodecContext c;
    const Encoded e = split(encode(c.ctx, "1", QStringLiteral("{")));
    // '{' is the escape 0x1B and then 0x28, so the length octet after validity AA is 02. Packing
    // puts 0x1B in the first octet with the low bit of 0x28 (0) on top, and 0x28 shifted right by
    // one (0x14) in the second.
    EXPECT_TRUE(e.pdu.endsWith(QStringLiteral("AA021B14")));
}

// Encodes, decodes the submit and returns the text, checking the coding scheme on the way.
QString roundTrip(const Deskmate& ctx, const QString& text, const QString& dcs, const QString& header = {}) {
    const Encoded e = split(encode(ctx, QStringLiteral("+4479"), text, header));
    EXPECT_EQ(e.dcs, dcs) << text.toStdString();
    const PDU_MSG msg = decodePdu(e.pdu);
    // A PDU written by the encoder must be read back as a submit, and its destination comes out
    // through SenderNumber.
    EXPECT_EQ(msg.messageType(), PDU_MSG::Submit);
    EXPECT_EQ(msg.SenderNumber(), QStringLiteral("+4479"));
    int32_t codePage = 0;
    return tz_pdu_text(ctx, msg, codePage);
}

TEST(PduEncode, RoundTripsThroughEveryAlphabet) {
    struct Case {
        QString language;
        QString text;
        QString dcs;
    };
    // 00 is the default alphabet and 08 is UCS2. The emoji is a surrogate pair and must still come
    // back unchanged.
    const Case cases[] = {
        {QStringLiteral("EN"), QStringLiteral("Hello @ £5 _ ¿Qué? ÄÖÑÜ§ ΔΦΓ"), QStringLiteral("00")},
        {QStringLiteral("EN"), QStringLiteral("{braces} [x] ~y~ a|b \\ ^ €10"), QStringLiteral("00")},
        {QStringLiteral("EN"), QStringLiteral("Привет, мир 😀"), QStringLiteral("08")},
        {QStringLiteral("CH"), QStringLiteral("你好，世界！中文短信"), QStringLiteral("08")},
        {QStringLiteral("CHT"), QStringLiteral("這是繁體中文測試"), QStringLiteral("08")},
        {QStringLiteral("THAI"), QStringLiteral("สวัสดีครับ 123"), QStringLiteral("08")},
        {QStringLiteral("HEBREW"), QStringLiteral("שלום עולם"), QStringLiteral("08")},
    };
    for (const Case& k : cases) {
        CodecContext c(k.language);
        EXPECT_EQ(roundTrip(c.ctx, k.text, k.dcs), k.text) << k.language.toStdString();
    }
}

TEST(PduEncode, LongTextsRoundTripPartByPart) {
    struct Case {
        QString text;
        int parts;
        int lastPart;
    };
    QString gsm;
    // 161 letters, one more than fits in a single 7-bit message.
    for (int i = 0; i < 161; ++i) gsm += QChar(u'a' + i % 26);
    QString ucs2;
    // 71 Cyrillic letters from U+0430, one more than fits in a single UCS2 message.
    for (int i = 0; i < 71; ++i) ucs2 += QChar(0x0430 + i % 32);
    // One message holds 160 septets or 70 UCS2 characters. With a 6-octet header a part holds 153
    // septets or 67 characters, so 161 splits into 153 + 8 and 71 into 67 + 4.
    const Case cases[] = {{gsm.left(160), 1, 160}, {gsm, 2, 8}, {ucs2.left(70), 1, 70}, {ucs2, 2, 4}};
    CodecContext c;
    for (const Case& k : cases) {
        const int16_t count = tz_part_count(c.ctx, k.text);
        ASSERT_EQ(count, k.parts) << k.text.size();
        // Asking for the part numbered by the count returns the last part.
        EXPECT_EQ(tz_part_text(c.ctx, k.text, count).size(), k.lastPart);
        const bool sevenBit = !tz_needs_ucs2(c.ctx, k.text);
        QString joined;
        for (int16_t p = 1; p <= count; ++p) {
            const QString part = tz_part_text(c.ctx, k.text, p);
            // Only a text that is split gets a header, built from reference 0x2A, the part count,
            // the part number and the 7-bit flag.
            const QString header = count > 1 ? tz_concat_header(0x2A, count, p, sevenBit) : QString();
            int32_t codePage = 0;
            // UCS2 parts are forced so that each part keeps the coding chosen for the whole text.
            int16_t force = sevenBit ? 0 : -1;
            const Encoded e = split(tz_pdu_encode(c.ctx, "1", part, header, codePage, force));
            // Halving the hex length gives octets, and removing the service-centre octet and
            // twelve more leaves a bound on the user data, which one message caps at 140 octets.
            EXPECT_LE(e.pdu.size() / 2 - 1 - 12, 140);  // user data within one message
            const PDU_MSG msg = decodePdu(e.pdu);
            codePage = 0;
            const QString text = tz_pdu_text(c.ctx, msg, codePage);
            // Each decoded part begins with seven characters that stand for the header, like the
            // "0000000" prefixes in the decode tests. They are dropped before joining.
            joined += count > 1 ? text.mid(7) : text;
        }
        EXPECT_EQ(joined, k.text);
    }
}

}  // namespace
}  // namespace dm

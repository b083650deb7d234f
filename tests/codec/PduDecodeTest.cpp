/*
 * Checks decoding of SMS PDUs given in hex. decodePdu and tz_pdu_decode split a PDU into the
 * fields of a PDU_MSG, and tz_pdu_text or userDataToText turn the user data into text using the
 * alphabet taken from the coding scheme. The cases cover deliver and submit types, address types,
 * coding groups, concatenation headers, code-page detection for UCS2 text, a bad field reported
 * through the context's prompter, and input cut short. CodecContext supplies the ctx argument that
 * the text converters take.
 */
#include "CodecContext.h"
#include "codec/PduCodec.h"
#include "platform/FakePrompter.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// One received case is the raw PDU hex plus the field values the decoder must give. alphabet is 0
// for 7-bit and 2 for UCS2, and dataLength is the user-data length field: 10 septets for
// "hellohello", but 8 octets for the four UCS2 letters.
struct Received {
    const char* source;
    QString pdu;
    PDU_MSG::Type type;
    QString number;
    QString timeStamp;
    int16_t alphabet;
    int16_t dataLength;
    QString text;
};

// PDUs as modems and phones report them, decoded field by field and then to text.
TEST(PduDecode, RealPdusFieldByField) {
    const Received cases[] = {
        {"HeboTech ATLib SmsDeliverDecoderTests",
         QStringLiteral("07917238010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"), PDU_MSG::Deliver,
         QStringLiteral("27838890001"), QStringLiteral("29/03/99, 15:16:59"), 0, 10, QStringLiteral("hellohello")},
        {"HeboTech ATLib SmsDeliverDecoderTests",
         QStringLiteral("07911326040000F0040B911346610089F60000208062917314800CC8F71D14969741F977FD07"),
         PDU_MSG::Deliver, QStringLiteral("+31641600986"), QStringLiteral("26/08/02, 19:37:41"), 0, 12,
         QStringLiteral("How are you?")},
        // Alphanumeric sender (type of number 5) with UCS2 Cyrillic text: ModemManager test_pdu2.
        {"ModemManager src/tests/test-sms.c test_pdu2",
         QStringLiteral("07919730071111F1041"
                        "4D04937BD2C7797E9D3E61400081130929102406108"
                        "0442043504410442"),
         PDU_MSG::Deliver, QStringLiteral("InternetSMS"), QStringLiteral("29/03/11, 19:20:04"), 2, 8,
         QStringLiteral("тест")},
        {"jsmppmodem PduServiceTest (diafaan)",
         QStringLiteral("0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B"),
         PDU_MSG::Deliver, QStringLiteral("diafaan"), QStringLiteral("11/01/11, 13:25:41"), 0, 11,
         QStringLiteral("diafaan.com")},
        // Coding group F (DCS F1), national sender 1800: ModemManager test_pdu_dcsf1.
        {"ModemManager src/tests/test-sms.c test_pdu_dcsf1",
         QStringLiteral("07913306091093F0040485810000F1116042318051"
                        "80A049B7F90D9A1AA5A01668F8769BD3E4B29B9E2EB359"
                        "A03FC85D06A9C3ED707A0EA2CBC3EE79BB4CA7CBCBA05643617DA7C76990FD4D979741EE77DD5E0ED741ED"
                        "371D442E83E0E1F9BC0CD281E677D9B84C06C1DF7539E85C9097E520FB9B2E2F83C6EF369C5E064D8D52D0"
                        "BC2E07DDEF77D7DC2C7799E5A0771D040FCB41F402BB0047BFDD6550B80ECAD966"),
         PDU_MSG::Deliver, QStringLiteral("1800"), QStringLiteral("24/06/11, 13:08:15"), 0, 160,
         QStringLiteral("Info SFR - Confidentiel, à ne jamais transmettre -\r\nVoici votre nouveau mot de passe : "
                        "sw2ced pour gérer votre compte SFR sur www.sfr.fr ou par téléphone au 963")},
        // Part 1 of 2 with a 16-bit concatenation reference (KPN welcome): ModemManager test_pdu_udhi.
        {"ModemManager src/tests/test-sms.c test_pdu_udhi",
         QStringLiteral("07911356131313F64004850120390011609232239180A006080400100201D7327BFD6EB340E232"
                        "1BF46E83EA7790F59D1E97DBE1341B442F83C465763D3DA797E56537C81D0ECB41AB59CC1693C1"
                        "6031D96C064241E5656838AF03A96230982A269BCD462917C8FA4E8FCBED709A0D7ABBE9F6B0FB"
                        "5C7683D27350984D4FABC9A0B33C4C4FCF5D20EBFB2D079DCB62793DBD06D9C36E50FB2D4E97D9"
                        "A0B49B5E96BBCB"),
         PDU_MSG::Deliver, QStringLiteral("1002"), QStringLiteral("29/06/11, 23:32:19"), 0, 160,
         QStringLiteral("0000000Welkom, bel om uw Voicemail te beluisteren naar +31612001233 (PrePay: "
                        "*100*1233#). Voicemail ontvangen is altijd gratis. Voor gebruik van mobiel interne")},
        // A draft listed from the SIM is an SMS-SUBMIT: destination, no time stamp, relative validity.
        {"SMS-SUBMIT as this program writes it", QStringLiteral("0011000A9121436587090000AA05C8329BFD06"),
         PDU_MSG::Submit, QStringLiteral("+1234567890"), QString(), 0, 5, QStringLiteral("Hello")},
    };
    CodecContext c;
    for (const Received& r : cases) {
        SCOPED_TRACE(r.source);
        QStringList errors;
        // errors collects field-level problems, and each of these PDUs must decode without any.
        const PDU_MSG msg = decodePdu(r.pdu, &errors);
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(msg.messageType(), r.type);
        // For a deliver this is the sender, and for the submit case it is the destination.
        EXPECT_EQ(msg.SenderNumber(), r.number);
        // The time stamp reads dd/mm/yy, hh:mm:ss. It is empty for the submit, which carries a
        // relative validity period instead.
        EXPECT_EQ(msg.TimeStamp(), r.timeStamp);
        EXPECT_EQ(msg.DataCodingScheme_Alphabet(), r.alphabet);
        EXPECT_EQ(msg.DataLength(), r.dataLength);
        EXPECT_TRUE(msg.DataCodingScheme().isEmpty());
        int32_t codePage = -1;
        EXPECT_EQ(tz_pdu_text(c.ctx, msg, codePage), r.text);
    }
}

TEST(PduDecode, AddressTypes) {
    struct Case {
        QString address;
        QString number;
    };
    // Each address is the digit count, the type of number, then the digits as swapped semi-octets.
    // 0B means 11 digits, and type 91 adds a leading plus while 81 and A1 give bare digits. In
    // 03811AFB, 1A FB swaps to A1 BF, read as *, 1, # and a filler nibble.
    const Case cases[] = {
        {QStringLiteral("0B912143658709F9"), QStringLiteral("+12345678909")},  // odd length, filler dropped
        {QStringLiteral("0B812143658709F9"), QStringLiteral("12345678909")},
        {QStringLiteral("0BA12143658709F9"), QStringLiteral("12345678909")},
        {QStringLiteral("03811AFB"), QStringLiteral("*1#")},
    };
    for (const Case& c : cases) {
        // Wraps the address in a minimal deliver: no service centre (00), first octet 04, the
        // address, protocol identifier 00, coding 00, a seven-octet time stamp and a user-data
        // length of 00.
        const QString pdu = QStringLiteral("0004") + c.address + QStringLiteral("000030802151734500") + "00";
        EXPECT_EQ(decodePdu(pdu).SenderNumber(), c.number) << c.address.toStdString();
    }
}

TEST(PduDecode, ShortFieldsFromTheParts) {
    // No service centre: the first octet is read at the third character.
    const PDU_MSG msg =
        decodePdu(QStringLiteral("00040B912143658709F9000030802151734500"
                                 "05C8329BFD06"));
    EXPECT_EQ(msg.SenderNumber(), QStringLiteral("+12345678909"));
    EXPECT_EQ(msg.TimeStamp(), QStringLiteral("12/08/03, 15:37:54"));
    // Message() keeps the user data as raw hex that is still packed.
    EXPECT_EQ(msg.Message(), QStringLiteral("C8329BFD06"));
    // Each pair of hex digits is reversed: 21 43 becomes 12 34.
    EXPECT_EQ(tz_swap_semi_octets(QStringLiteral("2143")), QStringLiteral("1234"));
    // The input is already swapped into yy mm dd hh mm ss zone order, so 03 08 12 15 37 54 shows
    // as day 12, month 08, year 03.
    EXPECT_EQ(tz_format_timestamp(QStringLiteral("03081215375400")), QStringLiteral("12/08/03, 15:37:54"));
}

TEST(PduDecode, DataCodingGroups) {
    struct Case {
        const char* dcs;
        int16_t alphabet;
    };
    // Message-waiting groups (voicemail indications) carry 7-bit (C0-DF) or UCS2 (E0-EF) text.
    const Case cases[] = {{"00", 0}, {"04", 1}, {"08", 2}, {"0C", 3}, {"18", 2}, {"C8", 0},
                          {"D8", 0}, {"E0", 2}, {"F1", 0}, {"F4", 1}, {"F6", 1}};
    for (const Case& c : cases) {
        // This is the same minimal deliver with a three-digit sender, and only the coding octet
        // changes between cases.
        const QString pdu = QStringLiteral("0004038121F300") + c.dcs + QStringLiteral("3080215173450000");
        EXPECT_EQ(decodePdu(pdu).DataCodingScheme_Alphabet(), c.alphabet) << c.dcs;
    }
}

TEST(PduDecode, UcsTwoConcatenationHeaderIsDroppedBeforeConversion) {
    CodecContext c;
    int32_t codePage = 0;
    // 12 octets are a 6-octet header (length 05 plus five) and 6 octets of text. The header shows
    // as seven '0' characters, and 0048 0069 0021 read as "Hi!".
    EXPECT_EQ(userDataToText(c.ctx, 2, u"050003010201004800690021", 12, true, codePage), QStringLiteral("0000000Hi!"));
    // Another header (application ports) is left out without a mark.
    EXPECT_EQ(userDataToText(c.ctx, 2, u"060504158215820048", 9, true, codePage), QStringLiteral("H"));
    // Without the header indicator the data is text.
    EXPECT_EQ(userDataToText(c.ctx, 2, u"00480069", 4, false, codePage), QStringLiteral("Hi"));
}

TEST(PduDecode, GreekAndArabicShowAsText) {
    CodecContext c;
    int32_t codePage = 0;
    // After each call codePage holds the page found from the UCS2 text: 1253 for the Greek letters
    // and 1256 for the Arabic ones.
    EXPECT_EQ(userDataToText(c.ctx, 2, u"03B103B2", 4, false, codePage), QStringLiteral("αβ"));
    EXPECT_EQ(codePage, 1253);
    EXPECT_EQ(userDataToText(c.ctx, 2, u"06450631062D06280627", 10, false, codePage), QStringLiteral("مرحبا"));
    EXPECT_EQ(codePage, 1256);
}

TEST(PduDecode, BadFieldIsShownAndTheRestStillRead) {
    CodecContext c;
    auto prompter = std::make_shared<FakePrompter>();
    // With the fake prompter set, shown() lets the test read what the decoder reported.
    c.ctx.prompter = prompter;
    // The protocol identifier is fine, the coding scheme "ZZ" is not.
    const PDU_MSG msg = tz_pdu_decode(c.ctx, QStringLiteral("00040B912143658709F900ZZ30802151734500"
                                                            "05C8329BFD06"));
    ASSERT_EQ(prompter->shown().size(), 1);
    // The report ends with the bad text itself, after a full stop.
    EXPECT_TRUE(prompter->shown()[0].text.endsWith(QStringLiteral(".ZZ")));
    // Fields before and after the bad coding octet are still decoded, and so is the length octet
    // 05 that follows the time stamp.
    EXPECT_EQ(msg.SenderNumber(), QStringLiteral("+12345678909"));
    EXPECT_EQ(msg.TimeStamp(), QStringLiteral("12/08/03, 15:37:54"));
    EXPECT_EQ(msg.DataLength(), 5);
}

TEST(PduDecode, TruncatedPdusDecodeWhatIsThere) {
    // Each input stops before the user data: an empty string, a lone service-centre length, a
    // length and type with no address, a sender cut mid-digits, and a sender with only its length
    // and type.
    for (const QString& pdu : {QString(), QStringLiteral("07"), QStringLiteral("0791"),
                               QStringLiteral("07917238010010F5040BC872"), QStringLiteral("00040B91")}) {
        const PDU_MSG msg = decodePdu(pdu);
        EXPECT_TRUE(msg.Message().isEmpty());
        CodecContext c;
        int32_t codePage = 0;
        EXPECT_TRUE(tz_pdu_text(c.ctx, msg, codePage).isEmpty());
    }
    // A length beyond the data is cut to what arrived.
    CodecContext c;
    int32_t codePage = 0;
    // A length of 200 septets is capped at the five octets given. 40 bits give five whole septets
    // and one started one, whose zero bits read as septet 0x00, '@'.
    EXPECT_EQ(userDataToText(c.ctx, 0, u"C8329BFD06", 200, false, codePage), QStringLiteral("Hello@"));
}

}  // namespace
}  // namespace dm

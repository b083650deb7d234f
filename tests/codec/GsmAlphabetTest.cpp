/*
 * Checks text conversion to and from GSM default-alphabet septets in both directions, and the
 * packing of septets into hex octets and back. A septet string is a QString with one QChar per raw
 * septet code, built here by the septets helper. The tests chain these steps, text to septets to
 * hex and back, so the mapping and the bit packing are checked together.
 */
#include "codec/GsmAlphabet.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Each int becomes one UTF-16 unit that holds the raw septet value, with no mapping to a
// character: {0x1B, 0x28} gives a two-unit string.
QString septets(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes) s += QChar(char16_t(c));
    return s;
}

// Characters that the 23.038 table places where Windows-1252 has something else.
TEST(GsmAlphabet, ReadsTheWholeDefaultAlphabetAndExtension) {
    struct Case {
        QString septets;
        QString text;
    };
    const Case cases[] = {
        {septets({0x00, 0x01, 0x02, 0x03, 0x11}), QStringLiteral("@£$¥_")},
        {septets({0x10, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A}), QStringLiteral("ΔΦΓΛΩΠΨΣΘΞ")},
        {septets({0x1E, 0x24, 0x40, 0x5F, 0x60}), QStringLiteral("ß¤¡§¿")},
        {septets({0x1B, 0x28, 0x1B, 0x29, 0x1B, 0x65, 0x1B, 0x0A}), QStringLiteral("{}€\f")},
        {septets({0x1B, 0x14, 0x1B, 0x2F, 0x1B, 0x3C, 0x1B, 0x3D, 0x1B, 0x3E, 0x1B, 0x40}), QStringLiteral("^\\[~]|")},
        // An escape before a septet without extension shows the main-table character.
        {septets({0x1B, 0x41}), QStringLiteral("A")},
        // A trailing escape shows as a space.
        {septets({0x41, 0x1B}), QStringLiteral("A ")},
    };
    // The case text is printed on failure, so the failing case can be found.
    for (const Case& c : cases) EXPECT_EQ(tz_gsm_to_text(c.septets), c.text) << c.text.toStdString();
}

TEST(GsmAlphabet, EveryCharacterRoundTrips) {
    QString all;
    // The escape 0x1B is not a character of its own, so it is left out, and each of the other 127
    // codes goes in once.
    for (int s = 0; s < 128; ++s)
        if (s != 0x1B) all += QChar(gsmCharOf(uint8_t(s)));
    // The ten extension characters are added, so all holds 137 characters.
    all += QStringLiteral("\f^{}\\[~]|€");
    const QString gsm = tz_text_to_gsm(all);
    // Each extension character is written as the escape plus a septet, one more septet each, so
    // 137 characters give 147 septets.
    EXPECT_EQ(gsm.size(), all.size() + 10);
    EXPECT_EQ(tz_gsm_to_text(gsm), all);
    EXPECT_TRUE(isGsmText(all));
    EXPECT_EQ(gsmSeptetCount(all), all.size() + 10);
}

TEST(GsmAlphabet, CharactersOutsideTheAlphabet) {
    for (const QString& text : {QStringLiteral("`"), QStringLiteral("á"), QStringLiteral("ç"), QStringLiteral("中"),
                                QStringLiteral("ж"), QStringLiteral("😀")}) {
        EXPECT_FALSE(isGsmText(text)) << text.toStdString();
        // Only the first output septet is checked, and that is where the '?' for the unmapped
        // character lands. The emoji is two UTF-16 units.
        EXPECT_EQ(tz_text_to_gsm(text).at(0), QChar(u'?')) << text.toStdString();
    }
}

TEST(GsmAlphabet, LeftBraceTakesTwoSeptets) {
    EXPECT_EQ(tz_text_to_gsm(QStringLiteral("{")), septets({27, 0x28}));
    // 'a' takes one septet and '{' takes two (the escape, then 0x28), so the count is 3.
    EXPECT_EQ(gsmSeptetCount(QStringLiteral("a{")), 3);
}

TEST(GsmAlphabet, PacksAndUnpacksSeptets) {
    struct Case {
        QString text;
        QString hex;
    };
    // "hellohello" and the pangram: Device::Gsm's PDU tests (cosimo/perl5-device-gsm, t/20pdu.t).
    const Case cases[] = {
        {QStringLiteral("Hello"), QStringLiteral("C8329BFD06")},
        {QStringLiteral("hellohello"), QStringLiteral("E8329BFD4697D9EC37")},
        {QStringLiteral("The quick fox jumps over the lazy dog"),
         QStringLiteral("54741914AFA7C76B90F98D07A9EB6DF81CF4B697E5203ABA0C6287F57910F97D06")},
    };
    for (const Case& c : cases) {
        // Packing runs from text to septets to hex, and the hex must match byte for byte.
        EXPECT_EQ(tz_pdu_septet_to_octet(tz_text_to_gsm(c.text)), c.hex);
        // Unpacking can give one extra septet from leftover bits, so the result is cut to the text
        // length. "Hello" is 35 bits in 5 octets, which is 40 bits, so the unpacker gives 6
        // septets and left(5) drops the last.
        EXPECT_EQ(tz_gsm_to_text(tz_pdu_octet_to_septet(c.hex).left(c.text.size())), c.text);
    }
}

TEST(GsmAlphabet, UnpackerGivesASeptetPerStartedSevenBits) {
    // 6 octets are 48 bits: six whole septets and one started, so the size is 7.
    EXPECT_EQ(tz_pdu_octet_to_septet(QStringLiteral("C8329BFD0600")).size(), 7);
    // 9 octets are 72 bits: ten whole septets and one started, so the size is 11.
    EXPECT_EQ(tz_pdu_octet_to_septet(QStringLiteral("E8329BFD4697D9EC37")).size(), 11);
    EXPECT_EQ(tz_pdu_octet_to_septet(QStringLiteral("")).size(), 0);
}

TEST(GsmAlphabet, UnpackerStopsAtBadHexAndKeepsWhatItBuilt) {
    QString error;
    // ZZ is the third octet, so conversion stops there and an error text is set.
    const QString built = tz_pdu_octet_to_septet(QStringLiteral("C832ZZFD06"), &error);
    EXPECT_FALSE(error.isEmpty());
    // The two octets read before it hold 16 bits, which is enough for two whole septets.
    EXPECT_EQ(tz_gsm_to_text(built.left(2)), QStringLiteral("He"));
}

}  // namespace
}  // namespace dm

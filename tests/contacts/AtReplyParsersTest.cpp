/*
 * Checks the pure text helpers that sit between the engine and the modem: the checks and cleaning
 * applied to what goes into an AT command, and the parsers that turn raw replies, with their CR LF
 * framing and trailing OK, into sizes, entries, indices and status texts. Each test feeds literal
 * reply text and compares the parsed result, so no modem, store or fixture is involved. The shared
 * kSizes reply serves both the size test and the acknowledgement test.
 */
#include "gsm/AtText.h"
#include "gsm/CallReplies.h"
#include "gsm/PhonebookReplies.h"

#include <gtest/gtest.h>

using namespace dm;

// A number passes only when it is non-empty and made of digits, '*' and '#', with '+' allowed only
// in front. '65+91' fails on its inner plus, and each other bad string carries one character
// outside that set: a semicolon, quote, CR, letter or space.
TEST(AtText, NumbersAreDigitsStarHashAndALeadingPlus) {
    EXPECT_TRUE(isDialableNumber(QStringLiteral("+6591234567")));
    EXPECT_TRUE(isDialableNumber(QStringLiteral("*#06#")));
    for (const char* bad : {"", "65+91", "123;+CPBW=1", "12\"3", "12\r", "12a", "1 2"})
        EXPECT_FALSE(isDialableNumber(QString::fromUtf8(bad))) << bad;
}

// Quotes, CR, LF and the bytes 0x1A and 0x1B are dropped, while apostrophes and commas stay in the
// name.
TEST(AtText, NamesLoseWhatWouldEndTheCommand) {
    EXPECT_EQ(quotableName(QStringLiteral("O'Brien, Pat")), QStringLiteral("O'Brien, Pat"));
    // The literal is split after \x1b so that the C is not read as part of the hex escape.
    EXPECT_EQ(quotableName(QString::fromUtf8("A\"\r\nB\x1a\x1b"
                                             "C")),
              QStringLiteral("ABC"));
}

// The combined size query of a Wavecom modem with a 250-entry SIM.
static const char* kSizes =
    "\r\n+CPBR: (1-10),20,14\r\n\r\n+CPBR: (1-10),20,14\r\n\r\n+CPBR: (1-10),20,14\r\n"
    "\r\n+CPBR: (1-250),20,14\r\n\r\nOK\r\n";

// The four +CPBR ranges come in the order the combined query asks for them. The upper bound of
// each range gives one storage size, and the two trailing numbers give the maximum number and name
// lengths.
TEST(PhonebookReplies, SizesOfTheFourStorages) {
    auto sizes = parsePhonebookSizes(QString::fromLatin1(kSizes));
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->lastDialled, 10);
    EXPECT_EQ(sizes->received, 10);
    EXPECT_EQ(sizes->missed, 10);
    EXPECT_EQ(sizes->sim, 250);
    EXPECT_EQ(sizes->maxNumberLen, 20);
    EXPECT_EQ(sizes->maxNameLen, 14);
    // A reply with only one range, or with none, is rejected rather than partly filled.
    EXPECT_FALSE(parsePhonebookSizes(QStringLiteral("\r\n+CPBR: (1-250),20,14\r\n\r\nOK\r\n")));
    EXPECT_FALSE(parsePhonebookSizes(QStringLiteral("\r\nOK\r\n")));
}

// Only a reply made of OK alone counts; a data line or an error line makes it false.
TEST(PhonebookReplies, PlainAcknowledgement) {
    EXPECT_TRUE(isPlainAcknowledgement(QStringLiteral("\r\nOK\r\n")));
    EXPECT_FALSE(isPlainAcknowledgement(QString::fromLatin1(kSizes)));
    EXPECT_FALSE(isPlainAcknowledgement(QStringLiteral("\r\n+CME ERROR: 3\r\n")));
}

// Names are quoted, so the comma in 'Tan, Ah Kow' stays inside the name. Index and type are kept
// as text, an empty quoted name gives an empty string, and the name field comes back exactly as
// the reply carries it.
TEST(PhonebookReplies, EntriesWithCommasInNames) {
    auto entries =
        parsePhoneEntries(QStringLiteral("\r\n+CPBR: 1,\"+6591234567\",145,\"Tan, Ah Kow\"\r\n"
                                         "+CPBR: 2,\"0123\",129,\"\"\r\n"
                                         "+CPBR: 17,\"555\",129,\"80004100420043\"\r\n\r\nOK\r\n"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ(entries->at(0).index, QStringLiteral("1"));
    EXPECT_EQ(entries->at(0).number, QStringLiteral("+6591234567"));
    EXPECT_EQ(entries->at(0).type, QStringLiteral("145"));
    EXPECT_EQ(entries->at(0).name, QStringLiteral("Tan, Ah Kow"));
    EXPECT_EQ(entries->at(1).name, QString());
    EXPECT_EQ(entries->at(2).index, QStringLiteral("17"));
    EXPECT_EQ(entries->at(2).name, QStringLiteral("80004100420043"));
}

TEST(PhonebookReplies, MalformedEntryStopsTheParse) {
    // The out-parameter keeps the entries parsed before a bad line. Entry 2 lacks its comma, so
    // the call returns false with entry 1 already stored.
    QList<PhoneEntry> parsed;
    EXPECT_FALSE(parsePhoneEntries(QStringLiteral("+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2\"2\"\r\nOK\r\n"), &parsed));
    EXPECT_EQ(parsed.size(), 1);
    // A last line without its closing CR LF also fails, so a reply cut mid-line is not taken as
    // complete.
    EXPECT_FALSE(parsePhoneEntries(QStringLiteral("+CPBR: 1,\"1\",129,\"no end of line\"")));
}

// Without exact matching, the first entry whose name starts with the text wins (Annabel, 4). With
// exact matching only an equal name counts (Ann, 7), and 'An' finds nothing and gives 0. A comma
// inside a name does not split it, and an error reply gives 0.
TEST(PhonebookReplies, FindTakesTheFirstPrefixMatchUnlessExact) {
    const QString reply =
        QStringLiteral("\r\n+CPBF: 4,\"111\",129,\"Annabel\"\r\n+CPBF: 7,\"222\",129,\"Ann\"\r\n\r\nOK\r\n");
    EXPECT_EQ(parseFindReply(reply, QStringLiteral("Ann"), false), 4);
    EXPECT_EQ(parseFindReply(reply, QStringLiteral("Ann"), true), 7);
    EXPECT_EQ(parseFindReply(reply, QStringLiteral("An"), true), 0);
    EXPECT_EQ(parseFindReply(reply, QStringLiteral("Annabel"), true), 4);
    EXPECT_EQ(parseFindReply(QStringLiteral("\r\n+CPBF: 9,\"1\",129,\"Lee, Ann\"\r\n\r\nOK\r\n"),
                             QStringLiteral("Lee, Ann"), true),
              9);
    EXPECT_EQ(parseFindReply(QStringLiteral("\r\n+CME ERROR: 22\r\n"), QStringLiteral("Ann"), false), 0);
}

// The third +CLCC field is the call state, and the expected texts show 0 as active and 1 as held.
// The optional eighth field carries the name, as in Bob's line.
TEST(CallReplies, StatusTextFromTheCallList) {
    const QString both =
        QStringLiteral("\r\n+CLCC: 1,0,1,0,0,\"0123\",129\r\n+CLCC: 2,1,0,0,0,\"+4477\",145,\"Bob\"\r\n\r\nOK\r\n");
    auto calls = parseCallList(both);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(countCalls(calls, -1), 2);
    EXPECT_EQ(callNames(calls, 0), QStringLiteral("Bob"));
    // With two calls, the active one is named first. A single held call and a single active call
    // each get their own sentence, and a reply with no calls gives an empty text.
    EXPECT_EQ(callStatusText(calls), QStringLiteral("Active Call: +4477, Held Call: 0123"));
    EXPECT_EQ(callStatusText(parseCallList(QStringLiteral("+CLCC: 1,0,1,0,0,\"0123\",129\r\nOK\r\n"))),
              QStringLiteral("Call on hold : 0123"));
    EXPECT_EQ(callStatusText(parseCallList(QStringLiteral("+CLCC: 1,0,0,0,0,\"0123\",129\r\nOK\r\n"))),
              QStringLiteral("In conversation with 0123"));
    EXPECT_EQ(callStatusText(parseCallList(QStringLiteral("\r\nOK\r\n"))), QString());
}

TEST(CallReplies, CallerIdentityAndIndications) {
    // The header to look for is passed in, so the RING line before +CLIP is skipped. Empty fields
    // between commas are tolerated and the quoted name after them is kept.
    auto clip = parseCallerIdentity(QStringLiteral("\r\nRING\r\n\r\n+CLIP: \"0123\",129,,,\"80004100\"\r\n"),
                                    QStringLiteral("+CLIP:"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->number, QStringLiteral("0123"));
    EXPECT_EQ(clip->name, QStringLiteral("80004100"));
    // An empty quoted number on +CCWA still parses, giving an empty number rather than a failure.
    auto hidden = parseCallerIdentity(QStringLiteral("\r\n+CCWA: \"\",128,1\r\n"), QStringLiteral("+CCWA:"));
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->number, QString());
    // windIndex returns the field after the given header, and nothing when that header is absent.
    EXPECT_EQ(windIndex(QStringLiteral("\r\n+WIND: 6,2\r\n"), QStringLiteral("+WIND: 6")), QStringLiteral("2"));
    EXPECT_FALSE(windIndex(QStringLiteral("\r\nOK\r\n"), QStringLiteral("+WIND: 6")));
    // echoedDialNumber takes the line ending in ';' that holds a dialable number, whether it
    // follows the ATD echo or stands alone.
    EXPECT_EQ(echoedDialNumber(QStringLiteral("ATD0123;\r\n0123;\r\n+WIND: 5,1\r\n")), QStringLiteral("0123"));
    EXPECT_EQ(echoedDialNumber(QStringLiteral("\r\n+4477;\r\n")), QStringLiteral("+4477"));  // a redial report
    EXPECT_EQ(echoedDialNumber(QStringLiteral("\r\n+WIND: 5,1\r\nATD;\r\n")), QString());    // not a number
}

TEST(CallReplies, SettingsReplies) {
    // The first +CBST field maps to a rate text: 7 gives 9600 bps, 14 gives 14400 bps, and 71 has
    // no text.
    EXPECT_EQ(dataRateText(QStringLiteral("\r\n+CBST: 7,0,1\r\n\r\nOK\r\n")), QStringLiteral("9600 bps"));
    EXPECT_EQ(dataRateText(QStringLiteral("\r\n+CBST: 14,0,1\r\n\r\nOK\r\n")), QStringLiteral("14400 bps"));
    EXPECT_EQ(dataRateText(QStringLiteral("\r\n+CBST: 71,0,1\r\n\r\nOK\r\n")), QString());
    // The call meter keeps its quoted hex text without the quotes, and the speaker gain keeps its
    // number as text.
    EXPECT_EQ(parseCallMeter(QStringLiteral("\r\n+CACM: \"00001A\"\r\n\r\nOK\r\n")), QStringLiteral("00001A"));
    EXPECT_EQ(parseSpeakerGain(QStringLiteral("\r\n+VGR: 64\r\n\r\nOK\r\n")), QStringLiteral("64"));
}

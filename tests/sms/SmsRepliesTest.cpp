/*
 * Tests the parsers of modem replies. They read new-message indications (+CMTI), PDU and text-mode
 * listings and reads, storage counts (+CPMS) and the service-centre address (+CSCA). Each parser
 * takes the whole reply, CR LF framing included, and returns a list or an optional. The cases pin
 * down which partial or malformed lines yield nothing.
 */
#include "gsm/SmsReplies.h"

#include <gtest/gtest.h>

using namespace dm;

TEST(SmsReplies, IndicationIndex) {
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\n+CMTI: \"SM\",3\r\n")), QStringLiteral("3"));
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("+CMTI: \"SM\",1")), std::nullopt);  // cut: may be 12
    // Only a line that starts with the code, with a storage and a numeric index, is one.
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\n+CPBR: 2,\"0611\",129,\"+CMTI: \"SM\",4\"\r\n")), std::nullopt);
    // A NUL before the code means the line does not start with it.
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\n\0+CMTI: \"SM\",1\r\n")), std::nullopt);
    // A quote after the index makes the index non-numeric.
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\n+CMTI: \"SM\",2\"\r\n")), std::nullopt);
    // No storage and no index.
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\n+CMTI: Bob\r\n")), std::nullopt);
    EXPECT_EQ(smsIndicationIndex(QStringLiteral("\r\nRING\r\n")), std::nullopt);
}

TEST(SmsReplies, PduListingEntriesSkipLinesThatAreNotThePdu) {
    // A listing as a Wavecom sends it, with an indication between a header line and its PDU.
    const QString reply = QStringLiteral(
        "\r\n+CMGL: 1,1,,23\r\n07913396050066F0040B913366611568F600003080215173450005C8329BFD06\r\n"
        "+CMGL: 4,0,,23\r\n\r\n+CMTI: \"SM\",9\r\n0791339605006600040B913366611568F600003080215173450003C834\r\n"
        "\r\nOK\r\n");
    // With an empty third argument, each entry's index comes from its own header line.
    auto entries = smsPduEntries(reply, QStringLiteral("+CMGL:"), QString());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].index, QStringLiteral("1"));
    // The status is the second field of the header, "+CMGL: 1,1,,23" giving 1.
    EXPECT_EQ(entries[0].status, 1);
    EXPECT_TRUE(entries[0].pdu.startsWith(QLatin1String("07913396")));
    EXPECT_EQ(entries[1].index, QStringLiteral("4"));
    EXPECT_EQ(entries[1].status, 0);
    // The +CMTI line between the second header and its PDU was skipped, not taken as the PDU.
    EXPECT_TRUE(entries[1].pdu.endsWith(QLatin1String("C834")));

    // A +CMGR reply carries no index, so the caller passes "7" and every entry takes it.
    auto read =
        smsPduEntries(QStringLiteral("\r\n+CMGR: 0,,23\r\n00040B913366611568F600003080215173450001C8\r\n\r\nOK\r\n"),
                      QStringLiteral("+CMGR: "), QStringLiteral("7"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].index, QStringLiteral("7"));
    EXPECT_EQ(read[0].status, 0);
}

TEST(SmsReplies, TextEntriesKeepQuotedCommas) {
    const QString reply = QStringLiteral(
        "\r\n+CMGL: 2,\"REC READ\",\"+33612345678\",,\"03/08/12,15:37:54+00\"\r\nHello, world\r\nline 2\r\n"
        "+CMGL: 5,\"REC UNREAD\",\"123\",\"Bob\",\"03/08/13,10:00:00+00\"\r\nHi\r\n\r\nOK\r\n");
    // The comma inside the quoted date does not split fields, and the text runs until the next
    // header line.
    auto entries = smsTextEntries(reply, QStringLiteral("+CMGL:"), QString());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].index, QStringLiteral("2"));
    EXPECT_EQ(entries[0].status, QStringLiteral("REC READ"));
    EXPECT_EQ(entries[0].number, QStringLiteral("+33612345678"));
    // "03/08/12,15:37:54+00" comes back with its date parts reversed and joined to the time by ",
    // ", without the "+00" zone.
    EXPECT_EQ(entries[0].dateTime, QStringLiteral("12/08/03, 15:37:54"));
    // Line breaks inside the text are kept, and the break before the next header is dropped.
    EXPECT_EQ(entries[0].text, QStringLiteral("Hello, world\r\nline 2"));
    // The name is the fourth header field; it is empty in the first entry.
    EXPECT_EQ(entries[1].name, QStringLiteral("Bob"));
    EXPECT_EQ(entries[1].text, QStringLiteral("Hi"));
}

TEST(SmsReplies, StorageCounts) {
    struct Case {
        const char* reply;
        bool found;
        int used, size;
    } cases[] = {
        {"\r\n+CPMS: \"SM\",30,30,\"SM\",30,30,\"SM\",30,30\r\n\r\nOK\r\n", true, 30, 30},
        {"\r\n+CPMS: \"SM\",0,30,\"SM\",0,30\r\n\r\nOK\r\n", true, 0, 30},
        {"\r\n+CPMS: \"SM\"\r\n\r\nOK\r\n", true, 0, 0},
        {"\r\nOK\r\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto s = smsStorage(QString::fromLatin1(c.reply));
        ASSERT_EQ(s.has_value(), c.found) << c.reply;
        if (!s) continue;
        EXPECT_EQ(s->used, c.used) << c.reply;
        EXPECT_EQ(s->size, c.size) << c.reply;
    }
}

TEST(SmsReplies, ServiceCentre) {
    EXPECT_EQ(smsServiceCentre(QStringLiteral("\r\n+CSCA: \"+33609001390\",145\r\n\r\nOK\r\n")),
              QStringLiteral("+33609001390"));
    // A reply without a +CSCA line gives nothing.
    EXPECT_EQ(smsServiceCentre(QStringLiteral("\r\nERROR\r\n")), std::nullopt);
}

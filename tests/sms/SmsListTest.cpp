/*
 * Checks the in-memory message list of clsWMSMS, filled straight from SIM inbox records with no
 * database or modem. It covers joining multi-part messages, listing each message once, marking as
 * read and removal. Each raw data string starts with the user data header 050003, then a
 * reference, a part count and a part number octet. Parts are grouped by that reference together
 * with the sender, and ordered by their part number.
 */
#include "store/clsWMSMS.h"

#include <gtest/gtest.h>

using namespace dm;

namespace {

// A SIM inbox entry; parts carry the seven header characters in front of their text.
SMSRecord part(const QString& id, const QString& phone, const QString& raw, const QString& text) {
    SMSRecord r;
    r.SMSid = id;
    r.SMSLoc = QStringLiteral("SIM");
    r.SMSBoxType = QStringLiteral("IBX");
    r.SMSStatus = QStringLiteral("REC READ");
    r.SMSPhoneNo = phone;
    r.SMSRawdata = raw;
    r.SMSText = text;
    // The display text is only the first line of the text, as the list shows it.
    r.SMSDispText = smsFirstLine(text);
    return r;
}

}  // namespace

TEST(SmsList, PartsAreJoinedByReferenceAndSenderWhateverTheirOrder) {
    Deskmate ctx;
    clsWMSMS list(ctx);
    list.append(part("1", "+111", "050003070302AA", "XXXXXXXmiddle "));
    // Same reference 07 as records 1, 3 and 4 but a different sender, so it must stay out of their
    // message.
    list.append(part("2", "+222", "050003070302AA", "XXXXXXXother sender "));
    list.append(part("3", "+111", "050003070301AA", "XXXXXXXstart\r\nof it "));
    list.append(part("4", "+111", "050003070303AA", "0000000end"));
    list.append(part("5", "+222", "C8329BFD06", "Hello"));
    // Reference 09, part 2 of 3, with no other part: it is listed nowhere and joins nothing.
    list.append(part("6", "+333", "050003090302AA", "0000000orphan"));

    // Position 2 holds part 1 (record "3"). It yields all three parts in part order, each with its
    // seven header characters cut off, whatever order they were appended in.
    EXPECT_EQ(list.JoinedText(2), QStringLiteral("start\r\nof it middle end"));
    // A part that is not part 1 gives an empty joined text.
    EXPECT_EQ(list.JoinedText(0), QString());
    EXPECT_EQ(list.JoinedText(4), QStringLiteral("Hello"));
    EXPECT_EQ(list.GetSMSIds(QStringLiteral("3")), QStringList({"3", "1", "4"}));
    EXPECT_EQ(list.GetSMSIds(QStringLiteral("5")), QStringList({"5"}));

    // Each message once: the three-part one as its part 1, the lone part 2s not at all.
    QList<SMSListItem> items;
    ASSERT_TRUE(list.LoadToSMSList(items, true));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].index, QStringLiteral("3"));
    EXPECT_EQ(items[0].message, QStringLiteral("start"));
    EXPECT_EQ(items[1].index, QStringLiteral("5"));
}

// The joined text grows as later parts are appended to the same list.
TEST(SmsList, MissingPartShowsWhatHasArrived) {
    Deskmate ctx;
    clsWMSMS list(ctx);
    list.append(part("1", "+111", "050003070301AA", "XXXXXXXfirst "));
    EXPECT_EQ(list.JoinedText(0), QStringLiteral("first "));
    EXPECT_EQ(list.GetSMSIds(QStringLiteral("1")), QStringList({"1"}));
    list.append(part("2", "+111", "050003070302AA", "XXXXXXXsecond"));
    EXPECT_EQ(list.JoinedText(0), QStringLiteral("first second"));
}

TEST(SmsList, StatusChangeAndRemoval) {
    Deskmate ctx;
    clsWMSMS list(ctx);
    SMSRecord r = part("4", "+1", "", "a");
    r.SMSStatus = QStringLiteral("REC UNREAD");
    list.append(part("2", "+1", "", "b"));
    list.append(r);
    // Output argument: receives the record's position in the list.
    int16_t index = -1;
    EXPECT_TRUE(list.ChgStatusSMSToRead(QStringLiteral("4"), index));
    // Record "4" was appended second, so its position is 1.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.records()[1].SMSStatus, QStringLiteral("REC READ"));
    EXPECT_FALSE(list.ChgStatusSMSToRead(QStringLiteral("9"), index));
    EXPECT_TRUE(list.DeleteSMS(QStringLiteral("2")));
    EXPECT_EQ(list.NoOfSMS(), 1);
    // Removing record "2" shifts record "4" down from position 1 to position 0.
    EXPECT_EQ(list.GetLocalIndex(QStringLiteral("4")), 0);
}

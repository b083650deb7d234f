/*
 * Exercises the SMS storage on a fresh main database from StoreFixture. It covers decoding of
 * stored texts, message numbering, box listings, row updates and deletes, folders, and routing of
 * records into the global inbox, outbox and draft lists. Messages are written with
 * clsWMSMS::InsertDB from pcRecord and read back with QueryToArray. Most checks compare the
 * records, display lines and texts that QueryToArray loads. A stored text is hex user data, then
 * "----" and a coding field, optionally "--" and a length; text without the marker is kept as it
 * is.
 */
#include "SmsFixture.h"
#include "codec/GsmAlphabet.h"
#include "store/GlobalSMS.h"
#include "store/Recordset.h"
#include "store/SmsFolders.h"
#include "store/SmsStoredText.h"
#include "store/clsWMSMS.h"

using namespace dm;
using dm::test::StoreFixture;

namespace {

// A PC-held record with a fixed phone number; the other fields come from the caller.
SMSRecord pcRecord(const QString& id, const QString& status, const QString& dateTime, const QString& stored) {
    SMSRecord r;
    r.SMSid = id;
    r.SMSLoc = QStringLiteral("PC");
    // The box follows the status. The tests rely on REC READ and REC UNREAD listing under IBX and
    // on STO SENT not doing so.
    r.SMSBoxType = smsBoxForStatus(status);
    r.SMSStatus = status;
    r.SMSPhoneNo = QStringLiteral("+3361234");
    r.SMSDateTime = dateTime;
    r.SMSText = stored;
    return r;
}

}  // namespace

TEST_F(StoreFixture, StoredTextsReadBack) {
    // Seven 7-bit characters fill seven octets exactly; the eighth septet there is fill.
    const QString seven = tz_pdu_septet_to_octet(tz_text_to_gsm(QStringLiteral("1234567")));
    // Each case pairs a stored form with its decoded text. A trailing length limits the
    // characters: the same five octets give "Hello" with 5 and "Hell" with 4. Without a length,
    // every character is decoded. The 08 and 80 forms decode 16-bit characters. The leading
    // 0500030A0201 header of the seventh case is skipped, and a string without the marker is
    // returned unchanged.
    struct Case {
        QString stored;
        QString text;
    } cases[] = {
        {QStringLiteral("C8329BFD06----00--5"), QStringLiteral("Hello")},
        {QStringLiteral("C8329BFD06----00--4"), QStringLiteral("Hell")},
        {QStringLiteral("004800E90074----08--3"), QStringLiteral("Hét")},
        {QStringLiteral("C8329BFD06----0"), QStringLiteral("Hello")},
        {seven + QStringLiteral("----0"), QStringLiteral("1234567")},
        {QStringLiteral("041F04400438----80"), QStringLiteral("При")},
        {QStringLiteral("0500030A020100480069----80"), QStringLiteral("Hi")},
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
    };
    for (const Case& c : cases) EXPECT_EQ(smsStoredTextDecode(ctx, c.stored), c.text) << c.stored.toStdString();
    // The coding is reported as "08" for a "80" field and as "00" for a "00--5" field.
    EXPECT_EQ(smsStoredCoding(QStringLiteral("041F----80")), QStringLiteral("08"));
    EXPECT_EQ(smsStoredCoding(QStringLiteral("C8329BFD06----00--5")), QStringLiteral("00"));
}

// After ids 1 and 7, the next PC number is one past the highest (8), not the row count plus one.
// The SIM location has no rows, so it starts at 1.
TEST_F(StoreFixture, NumberingPerLocationAndAcrossTheTable) {
    clsWMSMS store(ctx);
    EXPECT_EQ(store.GetNextID(QStringLiteral("PC")), 1);
    EXPECT_EQ(sms_next_message_number(ctx), 1);
    ASSERT_TRUE(store.InsertDB(pcRecord("1", "REC READ", "26/01/01 10:00:00", "x")));
    ASSERT_TRUE(store.InsertDB(pcRecord("7", "STO SENT", "26/01/01 10:00:00", "x")));
    EXPECT_EQ(store.GetNextID(QStringLiteral("PC")), 8);
    EXPECT_EQ(store.GetNextID(QStringLiteral("SIM")), 1);
    EXPECT_EQ(sms_next_message_number(ctx), 8);
}

// Rows "2" and "3" share a date and come out as 2 before 3, although 3 was inserted first. Row 4
// is a sent message, so the inbox listing leaves it out.
TEST_F(StoreFixture, QueryToArrayListsABoxByDateWithDecodedFirstLines) {
    clsWMSMS store(ctx);
    ASSERT_TRUE(store.InsertDB(pcRecord("3", "REC READ", "26/01/02 09:00:00", "C8329BFD06----00--5")));
    ASSERT_TRUE(store.InsertDB(pcRecord("1", "REC READ", "26/01/03 09:00:00", "004100200042000D000A0043----08--5")));
    ASSERT_TRUE(store.InsertDB(pcRecord("2", "REC READ", "26/01/02 09:00:00", "plain")));
    ASSERT_TRUE(store.InsertDB(pcRecord("4", "STO SENT", "26/01/01 09:00:00", "other box")));
    ASSERT_TRUE(store.QueryToArray(QStringLiteral("IBX")));
    ASSERT_EQ(store.NoOfSMS(), 3);
    QStringList ids, texts;
    for (const SMSRecord& r : store.records()) ids << r.SMSid, texts << r.SMSDispText;
    EXPECT_EQ(ids, QStringList({"2", "3", "1"}));
    // The display line is the first line of the decoded text: "A B\r\nC" shows as "A B".
    EXPECT_EQ(texts, QStringList({"plain", "Hello", "A B"}));
    EXPECT_EQ(store.GetSMSText(QStringLiteral("1")), QStringLiteral("A B\r\nC"));
    // The language of a message is its stored coding field.
    EXPECT_EQ(store.GetSMSLanguage(QStringLiteral("1")), QStringLiteral("08"));
    // Not in the list: read from the table.
    EXPECT_EQ(clsWMSMS(ctx).GetSMSText(QStringLiteral("3")), QStringLiteral("Hello"));
    // GetSMSTextDB returns the stored form undecoded.
    EXPECT_EQ(store.GetSMSTextDB(QStringLiteral("IBX"), QStringLiteral("3")), QStringLiteral("C8329BFD06----00--5"));
}

TEST_F(StoreFixture, UpdateAndDeleteTouchOnlyTheirRow) {
    clsWMSMS store(ctx);
    ASSERT_TRUE(store.InsertDB(pcRecord("1", "REC UNREAD", "26/01/01 10:00:00", "a")));
    ASSERT_TRUE(store.InsertDB(pcRecord("2", "REC UNREAD", "26/01/01 10:00:00", "b")));
    SMSRecord r = pcRecord("1", "REC READ", "26/01/01 10:00:00", "a");
    // The apostrophe must survive the update intact.
    r.SMSName = QStringLiteral("O'Brien");
    ASSERT_TRUE(store.UpdateDB(r));
    ASSERT_TRUE(store.QueryToArray(QStringLiteral("IBX")));
    EXPECT_EQ(store.records()[0].SMSStatus, QStringLiteral("REC READ"));
    EXPECT_EQ(store.records()[0].SMSName, QStringLiteral("O'Brien"));
    EXPECT_EQ(store.records()[1].SMSStatus, QStringLiteral("REC UNREAD"));
    // Updating an id that has no row fails and shows the MSG_UPDATE_DB_FAILED prompt.
    EXPECT_FALSE(store.UpdateDB(pcRecord("9", "REC READ", "", "")));
    EXPECT_TRUE(prompter->wasShown(QStringLiteral("MSG_UPDATE_DB_FAILED")));
    // The row to delete is chosen by both id and location.
    ASSERT_TRUE(store.DeleteDB(QStringLiteral("1"), QStringLiteral("PC")));
    ASSERT_TRUE(store.QueryToArray(QStringLiteral("IBX")));
    ASSERT_EQ(store.NoOfSMS(), 1);
    EXPECT_EQ(store.records()[0].SMSid, QStringLiteral("2"));
}

TEST_F(StoreFixture, FoldersCreateRenameCountMoveDelete) {
    // Parent 0 makes a top-level folder; a positive id means the folder was created.
    const int32_t top = sms_folder_create(ctx, 0);
    ASSERT_GT(top, 0);
    const int32_t child = sms_folder_create(ctx, top);
    ASSERT_TRUE(sms_folder_rename(ctx, child, QStringLiteral("Bob's 'work'")));
    auto tree = sms_folder_tree(ctx);
    ASSERT_EQ(tree.size(), 2);
    // Tree keys are the folder id followed by "SMS". A top folder has an empty parent key, and a
    // new folder is named "folder".
    EXPECT_EQ(tree[0].key, QString::number(top) + QStringLiteral("SMS"));
    EXPECT_EQ(tree[0].parentKey, QString());
    EXPECT_EQ(tree[0].text, QStringLiteral("folder"));
    EXPECT_EQ(tree[1].parentKey, tree[0].key);
    EXPECT_EQ(tree[1].text, QStringLiteral("Bob's 'work'"));
    EXPECT_EQ(sms_folder_count_children(ctx, top), 1);
    EXPECT_EQ(sms_folder_count_messages(ctx, child), 0);

    // A copy filed into the folder, and an inbox message moved there.
    ASSERT_TRUE(sms_msg_add_to_folder(ctx, child, QStringLiteral("  Hello {there}  "), QStringLiteral("+331"),
                                      QStringLiteral("26/01/01 10:00:00"), QStringLiteral("REC READ")));
    // The copy filed above became message 1. Its display text is trimmed of the surrounding spaces
    // but keeps the braces.
    clsWMSMS store(ctx);
    ASSERT_TRUE(store.InsertDB(pcRecord("5", "REC READ", "26/01/01 11:00:00", "C8329BFD06----00--5")));
    // The moved message keeps its status and date, as checked below.
    ASSERT_TRUE(sms_msg_move_to_folder(ctx, child, QStringLiteral("5")));
    EXPECT_EQ(sms_folder_count_messages(ctx, child), 2);
    ASSERT_TRUE(store.QueryToArray(smsFolderBox(child)));
    ASSERT_EQ(store.NoOfSMS(), 2);
    EXPECT_EQ(store.records()[0].SMSid, QStringLiteral("1"));
    EXPECT_EQ(store.records()[0].SMSDispText, QStringLiteral("Hello {there}"));
    EXPECT_EQ(store.records()[1].SMSDispText, QStringLiteral("Hello"));
    EXPECT_EQ(store.records()[1].SMSStatus, QStringLiteral("REC READ"));
    EXPECT_EQ(store.records()[1].SMSDateTime, QStringLiteral("26/01/01 11:00:00"));

    // The folder leaves the tree, but its two messages are still counted under its id.
    ASSERT_TRUE(sms_folder_delete(ctx, child));
    EXPECT_EQ(sms_folder_tree(ctx).size(), 1);
    EXPECT_EQ(sms_folder_count_messages(ctx, child), 2);
}

// A text outside the 7-bit alphabet is filed with coding "08" and reads back unchanged.
TEST_F(StoreFixture, FolderCopyInUcs2WhenTheTextNeedsIt) {
    const int32_t folder = sms_folder_create(ctx, 0);
    ASSERT_TRUE(sms_msg_add_to_folder(ctx, folder, QStringLiteral("Привет"), QStringLiteral("+331"),
                                      QStringLiteral("26/01/01 10:00:00"), QStringLiteral("REC READ")));
    clsWMSMS store(ctx);
    ASSERT_TRUE(store.QueryToArray(smsFolderBox(folder)));
    ASSERT_EQ(store.NoOfSMS(), 1);
    EXPECT_EQ(store.records()[0].SMSDispText, QStringLiteral("Привет"));
    EXPECT_EQ(store.GetSMSLanguage(store.records()[0].SMSid), QStringLiteral("08"));
}

TEST_F(StoreFixture, AddToListsByStatusAndLocation) {
    ctx.gclsSMSInbox = std::make_shared<clsWMSMS>(ctx);
    ctx.gclsSMSOutbox = std::make_shared<clsWMSMS>(ctx);
    ctx.gclsSMSDraft = std::make_shared<clsWMSMS>(ctx);
    SMSRecord sim = pcRecord("3", "STO UNSENT", "", "text");
    sim.SMSLoc = QStringLiteral("SIM");
    // A SIM record with status STO UNSENT goes to the draft list with box DFT.
    ASSERT_TRUE(Global_AddToSMSList(ctx, sim));
    EXPECT_EQ(ctx.gclsSMSDraft->NoOfSMS(), 1);
    EXPECT_EQ(ctx.gclsSMSDraft->records()[0].SMSBoxType, QStringLiteral("DFT"));

    sim.SMSStatus = QStringLiteral("Sent");
    // An unknown status is refused, and the prompt names it in parentheses.
    EXPECT_FALSE(Global_AddToSMSList(ctx, sim));
    EXPECT_TRUE(prompter->wasShown(QStringLiteral("MBOX_INVALID_SMS_STATUS  (Sent)")));

    // Saving to the PC writes a row numbered 1, dated by the virtual clock, and decoded for
    // display.
    ASSERT_TRUE(Global_PrepareSaveSMSToList(ctx, QStringLiteral("C8329BFD06----00--5"), QStringLiteral("OBX"),
                                            QStringLiteral("STO SENT"), QString(), QStringLiteral("+3399")));
    clsWMSMS outbox(ctx);
    ASSERT_TRUE(outbox.QueryToArray(QStringLiteral("OBX")));
    ASSERT_EQ(outbox.NoOfSMS(), 1);
    EXPECT_EQ(outbox.records()[0].SMSid, QStringLiteral("1"));
    EXPECT_EQ(outbox.records()[0].SMSPhoneNo, QStringLiteral("+3399"));
    EXPECT_EQ(outbox.records()[0].SMSDateTime, QStringLiteral("26/01/01 12:00:00"));
    EXPECT_EQ(outbox.records()[0].SMSDispText, QStringLiteral("Hello"));
    // A PC save adds nothing to the global inbox or outbox lists.
    EXPECT_EQ(ctx.gclsSMSInbox->NoOfSMS() + ctx.gclsSMSOutbox->NoOfSMS(), 0);
}

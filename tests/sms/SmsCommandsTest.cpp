/*
 * Tests ModemSMS against a simulated modem and SIM. The scenarios cover listing a full SIM with
 * mixed encodings and multipart messages, unsolicited +CMTI and RING lines arriving inside other
 * commands' replies, and where new messages end up before and after the first listing. They also
 * cover splitting outgoing texts into parts, deleting every part of a message, and reading storage
 * counts, the service centre and text-mode messages. The fixture builds SIM contents from PDUs
 * with a rising concatenation reference. RecordingUi captures the storage-full text and the panel
 * statuses, and can run a hook at the moment a status is shown, e.g. to unplug the modem between
 * saving and deleting. sms() attaches that UI, so tests call it before any traffic.
 */
#include "SmsFixture.h"
#include "gsm/Calls.h"
#include "gsm/GsmFixture.h"
#include "gsm/ModemSMS.h"
#include "link/clsWMModem.h"
#include "store/clsWMSMS.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <functional>

using namespace dm;
using dm::test::ModemFixture;

namespace {

// The panel as the message routines see it; a test may act at the moment a status is shown.
class RecordingUi : public SmsUi {
  public:
    // storageFull starts as "unset" so a test can tell a text set to empty from no call at all.
    void setStorageFullText(const QString& text) override { storageFull = text; }
    void Global_ShowPanelStatus(const QString& text) override {
        panelStatus << text;
        if (onPanelStatus) onPanelStatus();
    }
    QString storageFull = QStringLiteral("unset");
    QStringList panelStatus;
    std::function<void()> onPanelStatus;
};

// Timestamp given to the PDUs that tests put on the SIM.
const QDateTime kTime(QDate(2026, 1, 2), QTime(9, 30, 0));

// Appends the piece until it reaches the length, then cuts: piece "ab" and length 5 give "ababab",
// cut to "ababa".
QString repeated(const QString& piece, int length) {
    QString s;
    while (s.size() < length) s += piece;
    return s.left(length);
}

class SmsCommands : public ModemFixture {
  protected:
    // Puts the parts of a received text on the SIM at the given indexes, part 1 first; an index
    // of 0 leaves that part out.
    void store(sim::ModemSetup& s, const QString& from, const QString& text, QList<int> indexes, int status = 1) {
        // The pre-increment gives each stored message its own concatenation reference, so parts of
        // different messages never join. The assert checks that the caller gave one index per
        // generated part.
        const QList<QByteArray> parts = sim::pdu::deliver(s.sim.smsc, from, text, kTime, ++ref);
        ASSERT_EQ(parts.size(), indexes.size()) << text.toStdString();
        for (int i = 0; i < parts.size(); ++i)
            if (indexes[i] > 0) s.sim.sms.insert(indexes[i], sim::SmsSlot{status, parts[i]});
    }
    sim::ModemSetup emptySim() {
        sim::ModemSetup s = sim::defaultSetup();
        s.sim.sms.clear();
        return s;
    }
    // ModemSMS::of returns the context's instance; the recording UI is reattached on every call.
    ModemSMS& sms() {
        ModemSMS& m = ModemSMS::of(ctx);
        m.ui = ui;
        return m;
    }
    // Inbox texts as the list shows them: one per message, whole.
    QStringList inboxTexts() {
        QStringList texts;
        for (int k = 0; k < ctx.gclsSMSInbox->NoOfSMS(); ++k)
            if (!ctx.gclsSMSInbox->JoinedText(k).isEmpty()) texts << ctx.gclsSMSInbox->JoinedText(k);
        return texts;
    }
    // The indexes still present on the simulated SIM, read from its JSON state.
    QList<int> simIndexes() {
        QList<int> out;
        for (const QJsonValue& v : simMessages()) out << v[QStringLiteral("index")].toInt();
        return out;
    }
    // A full SIM: 7-bit, UCS2 and Chinese messages, a three-part message stored in reverse order,
    // a two-part message whose part 2 never came, and a sent message that no list shows.
    sim::ModemSetup fullSim() {
        sim::ModemSetup s = emptySim();
        store(s, "+33611111111", "Hello world", {1});
        store(s, "+33622222222", "Привет, мир", {2}, 0);
        store(s, "+8613800000000", "你好，世界", {3});
        store(s, "+33633333333", longLatin, {6, 5, 4});
        store(s, "+33644444444", longCyrillic, {7, 0});
        store(s, "+33655555555", "Sent copy", {8}, 3);
        s.sim.smsSize = 8;
        return s;
    }

    // Counts every occurrence of the command bytes in all that was written to the port.
    int commandsSent(const QByteArray& command) { return int(port().written().count(command)); }

    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    int ref = 0;
    // The cut at 400 ends in a space, so trimming leaves 399 characters; that text needs three
    // 7-bit parts.
    const QString longLatin = repeated(QStringLiteral("The quick brown fox jumps over the lazy dog. "), 400).trimmed();
    // 100 UCS2 characters split into parts of 67 and 33; only part 1 is stored, hence left(67) in
    // the listings.
    const QString longCyrillic = repeated(QStringLiteral("Съешь же ещё этих мягких булок. "), 100);
};

}  // namespace

TEST_F(SmsCommands, FullSimListsEachMessageOnceAndWhole) {
    start(fullSim());
    sms().Modem_ReloadAllSMS();
    ASSERT_TRUE(sms().Global_EndOfSMSList());
    EXPECT_EQ(inboxTexts(),
              QStringList({"Hello world", "Привет, мир", "你好，世界", longLatin, longCyrillic.left(67)}));
    // The message is known by the index of its part 1 (6), and the ids list its parts in order.
    EXPECT_EQ(ctx.gclsSMSInbox->GetSMSIds(QStringLiteral("6")), QStringList({"6", "5", "4"}));
    EXPECT_EQ(ctx.gclsSMSOutbox->NoOfSMS() + ctx.gclsSMSDraft->NoOfSMS(), 0);
    QList<SMSListItem> items;
    ctx.gclsSMSInbox->LoadToSMSList(items, true);
    ASSERT_EQ(items.size(), 5);
    // The second item is the one stored with status 0 (unread), so it shows in bold.
    EXPECT_TRUE(items[1].bold);
    EXPECT_EQ(items[3].message, longLatin);
    // Storage full, and the unread message announced.
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 8);
    EXPECT_TRUE(ctx.gclsModem->blnSMSStorageFull);
    EXPECT_EQ(ui->storageFull, QStringLiteral("SMS Full"));
    EXPECT_TRUE(prompter->wasShown(QStringLiteral("MBOX_NEW_INCOMING_MSG")));
    EXPECT_EQ(simIndexes().size(), 8);  // listing takes nothing off the SIM
}

// Replies come back cut into small pieces, and the next reply carries an indication for index 1.
TEST_F(SmsCommands, ListingInSmallPiecesWithAnIndicationInsideIsReadOnceAndWhole) {
    start(fullSim());
    modem().setChunking(7, 30);
    modem().injectIntoNextReply("+CMTI: \"SM\",1");
    sms().Modem_ReloadAllSMS();
    ASSERT_TRUE(sms().Global_EndOfSMSList());
    // "Hello world" is listed last because the indication makes it read again after the listing;
    // the count stays at seven, so it is not held twice.
    EXPECT_EQ(inboxTexts(),
              QStringList({"Привет, мир", "你好，世界", longLatin, longCyrillic.left(67), "Hello world"}));
    EXPECT_EQ(ctx.gclsSMSInbox->NoOfSMS(), 7);  // one entry per stored part, message 1 read again once
}

// Before the first listing ends, a new message is saved to the PC inbox and deleted from the SIM.
// After it ends, the message stays on the SIM and shows in the list, and the PC inbox is
// unchanged.
TEST_F(SmsCommands, NewMessageBeforeTheFirstListingMovesToThePcAfterItStaysOnTheSim) {
    start(emptySim());
    sms();
    const QList<int> early = modem().deliverSms(QStringLiteral("+33677777777"), QStringLiteral("Early bird"));
    ASSERT_EQ(early.size(), 1);
    pumpEvents();
    EXPECT_EQ(pcTexts(QStringLiteral("IBX")), QStringList({"Early bird"}));
    EXPECT_FALSE(simIndexes().contains(early[0]));
    EXPECT_TRUE(inboxTexts().isEmpty());
    ASSERT_TRUE(sms().Global_EndOfSMSList());

    const QList<int> late = modem().deliverSms(QStringLiteral("+33688888888"), QStringLiteral("Late comer"));
    pumpEvents();
    EXPECT_EQ(inboxTexts(), QStringList({"Late comer"}));
    EXPECT_TRUE(simIndexes().contains(late[0]));
    EXPECT_EQ(pcTexts(QStringLiteral("IBX")), QStringList({"Early bird"}));
    EXPECT_EQ(ui->panelStatus.last(), QStringLiteral("MSG_NEW_INCOMING_MSG_CONSOLE +33688888888"));
}

TEST_F(SmsCommands, UnpluggedBetweenSavingAndDeletingLosesNothing) {
    start(emptySim());
    sms();
    // The unplug happens when the status is shown, which comes after the save and before the
    // delete, so the message ends up both on the PC and on the SIM.
    ui->onPanelStatus = [this] { modem().unplug(); };
    const QList<int> index = modem().deliverSms(QStringLiteral("+33677777777"), QStringLiteral("Keep me"));
    pumpEvents();
    EXPECT_EQ(pcTexts(QStringLiteral("IBX")), QStringList({"Keep me"}));
    EXPECT_TRUE(simIndexes().contains(index[0]));
}

TEST_F(SmsCommands, FailedSaveLeavesTheMessageOnTheSim) {
    start(emptySim());
    sms();
    // Dropping the table makes the save fail, so no delete command may follow.
    ctx.db->ExecuteSQL(QStringLiteral("drop table tblSMS"));
    const QList<int> index = modem().deliverSms(QStringLiteral("+33677777777"), QStringLiteral("Keep me"));
    pumpEvents();
    EXPECT_TRUE(simIndexes().contains(index[0]));
    EXPECT_EQ(commandsSent("AT+CMGD="), 0);
}

TEST_F(SmsCommands, SendingSplitsIntoPartsWithOneReference) {
    start(emptySim());
    // 160 GSM characters fit in one part and 161 give 153 + 8. In UCS2, 70 fit and 71 give 67 + 4.
    struct Case {
        QString text;
        int parts;
        int lastPartLength;
    } cases[] = {
        {repeated(QStringLiteral("a"), 160), 1, 160},
        {repeated(QStringLiteral("b"), 161), 2, 8},
        {repeated(QStringLiteral("Ж"), 70), 1, 70},
        {repeated(QStringLiteral("Ж"), 71), 2, 4},
    };
    int sentBefore = 0;
    int previousRef = 0;
    for (const Case& c : cases) {
        int32_t codePage = 0;
        ASSERT_EQ(sms().Modem_SendSMS2(QStringLiteral("+33612345678"), c.text, codePage), 1);
        const QJsonArray sent = sentPdus();
        ASSERT_EQ(sent.size() - sentBefore, c.parts) << c.text.size();
        QString joined;
        for (int i = sentBefore; i < sent.size(); ++i) {
            const QJsonObject p = sent[i].toObject();
            EXPECT_EQ(p[QStringLiteral("number")].toString(), QStringLiteral("+33612345678"));
            joined += p[QStringLiteral("text")].toString();
            if (c.parts == 1) {
                EXPECT_FALSE(p.contains(QStringLiteral("concat")));
                continue;
            }
            // concat holds the reference, the part count and the part number, so the second part
            // of the 161-character case is [ref, 2, 2].
            const QJsonArray concat = p[QStringLiteral("concat")].toArray();
            EXPECT_EQ(concat[1].toInt(), c.parts);
            EXPECT_EQ(concat[2].toInt(), i - sentBefore + 1);
            EXPECT_EQ(concat[0].toInt(), previousRef + 1);
        }
        // Only multipart sends use up a reference; single-part sends carry no concat at all.
        if (c.parts > 1) ++previousRef;
        EXPECT_EQ(sent.last()[QStringLiteral("text")].toString().size(), c.lastPartLength);
        EXPECT_EQ(joined, c.text);
        sentBefore = int(sent.size());
    }
    EXPECT_EQ(pcTexts(QStringLiteral("OBX")).size(), 4);
    EXPECT_EQ(pcTexts(QStringLiteral("OBX"))[3], cases[3].text);
    EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty());
}

TEST_F(SmsCommands, RefusedPartEndsTheSendWithTheCopyInTheDrafts) {
    start(emptySim());
    // The modem refuses sends, so the first part already fails: one AT+CMGS, nothing accepted, and
    // the text goes to drafts instead of the outbox.
    modem().failSends(500);
    int32_t codePage = 0;
    EXPECT_EQ(sms().Modem_SendSMS2(QStringLiteral("+33612345678"), longLatin, codePage), 0);
    EXPECT_EQ(commandsSent("AT+CMGS"), 1);
    EXPECT_EQ(sentPdus().size(), 0);
    EXPECT_EQ(pcTexts(QStringLiteral("DFT")), QStringList({longLatin}));
    EXPECT_TRUE(pcTexts(QStringLiteral("OBX")).isEmpty());

    // A number that could end the command is not sent at all, and the text is kept.
    EXPECT_EQ(sms().Modem_SendSMS2(QStringLiteral("123\r\nAT+CFUN=0"), QStringLiteral("x"), codePage), 0);
    EXPECT_EQ(commandsSent("AT+CMGS"), 1);
    EXPECT_EQ(pcTexts(QStringLiteral("DFT")).size(), 2);
}

TEST_F(SmsCommands, DeletingAThreePartMessageDeletesEveryPart) {
    sim::ModemSetup s = emptySim();
    // The message's part 1 sits at index 3, so "3" names it for the delete.
    store(s, "+33633333333", longLatin, {3, 1, 2});
    store(s, "+33611111111", "Stay", {4});
    s.sim.smsSize = 4;
    start(s);
    sms().Modem_ReloadAllSMS();
    EXPECT_EQ(ui->storageFull, QStringLiteral("SMS Full"));
    // -1 is the success value here. One AT+CMGD per part, after which the count drops to 1 of 4
    // and the full text is cleared.
    EXPECT_EQ(sms().Modem_DelSMS(QStringLiteral("3")), -1);
    EXPECT_EQ(commandsSent("AT+CMGD="), 3);
    EXPECT_EQ(simIndexes(), QList<int>({4}));
    EXPECT_EQ(inboxTexts(), QStringList({"Stay"}));
    EXPECT_EQ(sms().Modem_GetSMSStorage(), -1);
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 1);
    EXPECT_FALSE(ctx.gclsModem->blnSMSStorageFull);
    EXPECT_EQ(ui->storageFull, QString());
}

TEST_F(SmsCommands, StorageAnswerOfOlderFirmwareIsRead) {
    sim::ModemSetup s = emptySim();
    store(s, "+33611111111", "One", {2});
    s.sim.smsSize = 25;
    s.device.oldFirmware = true;  // +CPMS: "SM",1,25,"SM",1,25
    start(s);
    // Count and total must still be read from this older answer form.
    EXPECT_EQ(sms().Modem_GetSMSStorage(), -1);
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 1);
    EXPECT_EQ(ctx.gclsModem->intSMSTotalAvail, 25);
}

TEST_F(SmsCommands, ServiceCentreIsReadFromTheSim) {
    // Both the international and the national form must be kept exactly as the SIM holds them.
    for (const QString& smsc : {QStringLiteral("+33689004000"), QStringLiteral("0689004000")}) {
        sim::ModemSetup s = emptySim();
        s.sim.smsc = smsc;
        start(s);
        sms();
        EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CSCA?\r")), -1);
        EXPECT_EQ(sms().strServiceCentre, smsc);
        // After the reply, the command header is left empty.
        EXPECT_TRUE(ctx.gclsModem->strSendCmdHdr.isEmpty());
    }
}

TEST_F(SmsCommands, MessageReadInTextModeKeepsSenderTimeAndText) {
    start(emptySim());
    sms().Modem_ReloadAllSMS();
    ASSERT_TRUE(sms().Global_EndOfSMSList());
    // Switches the modem to text mode and tells ModemSMS, so the new message is read as text and
    // not as a PDU.
    ASSERT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CMGF=1\r")), -1);
    sms().blnPDUMode = false;

    // The PDU timestamp carries a +1 h zone; the stored time keeps the clock reading and drops the
    // zone.
    const QDateTime sent(QDate(2026, 3, 4), QTime(15, 37, 54), QTimeZone(3600));
    struct Case {
        QString from;
        QString text;
    } cases[] = {
        {QStringLiteral("+33677777777"), QStringLiteral("Meet at 5, gate \"B\"")},
        {QStringLiteral("0612345678"), QStringLiteral("Grüße aus Köln, 5£")},
    };
    for (const Case& c : cases) {
        const auto index = modem().deliverPdu(sim::pdu::deliver(modem().sim().smsc, c.from, c.text, sent, 0)[0]);
        ASSERT_TRUE(index);
        pumpEvents();
        clsWMSMS& inbox = *ctx.gclsSMSInbox;
        // The inbox entry is looked up by the SIM index returned for the delivery; quotes and
        // non-ASCII characters must survive text mode.
        const int k = inbox.GetLocalIndex(QString::number(*index));
        ASSERT_GE(k, 0) << c.text.toStdString();
        const SMSRecord& r = inbox.records()[k];
        EXPECT_EQ(r.SMSPhoneNo, c.from);
        EXPECT_EQ(r.SMSDateTime, QStringLiteral("04/03/26, 15:37:54"));
        EXPECT_EQ(inbox.JoinedText(k), c.text);
        EXPECT_EQ(ui->panelStatus.last(), QStringLiteral("MSG_NEW_INCOMING_MSG_CONSOLE ") + c.from);
    }
}

TEST_F(SmsCommands, EveryIndexOfEveryIndicationIsReadOnceAndWhole) {
    start(emptySim());
    sms().Modem_ReloadAllSMS();
    // Two messages and a three-part one come together, the indications in one read.
    modem().deliverSms(QStringLiteral("+33611111111"), QStringLiteral("First"));
    modem().deliverSms(QStringLiteral("+33622222222"), QStringLiteral("Second"));
    modem().deliverSms(QStringLiteral("+33633333333"), longLatin);
    pumpEvents();
    QStringList texts = inboxTexts();
    texts.sort();
    EXPECT_EQ(texts, QStringList({"First", "Second", longLatin}));
    EXPECT_EQ(ctx.gclsSMSInbox->NoOfSMS(), 5);
}

// A message announced while the program talks to the modem by itself is read afterwards.
TEST_F(SmsCommands, AnIndicationDuringDeletingSendingOrAReadIsRead) {
    sim::ModemSetup s = emptySim();
    store(s, "+33611111111", "Delete me", {1});
    start(s);
    sms().Modem_ReloadAllSMS();
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"delete", [this] { sms().Modem_DelSMS(QStringLiteral("1")); }},
        {"send",
         [this] {
             int32_t codePage = 0;
             EXPECT_EQ(sms().Modem_SendSMS2(QStringLiteral("+33612345678"), QStringLiteral("Hi"), codePage), 1);
         }},
        {"call status", [this] { Calls(ctx).queryCallList(); }},
        {"a read announcing another", [this] { sms().Modem_GetNewSMS(QStringLiteral("\r\n+CMTI: \"SM\",19\r\n")); }},
    };
    // Slot 19 is filled before the loop for the last case, whose input announces 19; it must still
    // be read only once.
    modem().sim().sms.insert(19,
                             sim::SmsSlot{0, sim::pdu::deliver(s.sim.smsc, "+33690000000", "Nineteen", kTime, 90)[0]});
    int index = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("Message %1").arg(++index);
        modem().sim().sms.insert(index,
                                 sim::SmsSlot{0, sim::pdu::deliver(s.sim.smsc, "+33699999999", text, kTime, index)[0]});
        // Each case gets a fresh index whose indication rides in the next reply of the command the
        // case runs.
        modem().injectIntoNextReply("+CMTI: \"SM\"," + QByteArray::number(index), 1);
        c.run();
        EXPECT_TRUE(inboxTexts().contains(text));
    }
    EXPECT_EQ(inboxTexts().count(QStringLiteral("Nineteen")), 1);
    EXPECT_FALSE(inboxTexts().contains(QStringLiteral("Delete me")));
}

TEST_F(SmsCommands, ARingInsideTheListingLosesNothing) {
    start(fullSim());
    int rings = 0;
    // The responder only counts calls, so the test sees how often the alert runs.
    Modem::responders(ctx).Modem_IncomingCallAlert = [&](const QString&) -> int16_t {
        ++rings;
        return -1;
    };
    modem().injectIntoNextReply("RING", 3);
    const qint64 before = clock->msecs();
    sms().Modem_ReloadAllSMS();
    // The listing must finish in under 30 s of fake clock, keep all seven entries and serve the
    // ring only once.
    EXPECT_LT(clock->msecs() - before, 30000);
    ASSERT_TRUE(sms().Global_EndOfSMSList());
    EXPECT_EQ(ctx.gclsSMSInbox->NoOfSMS(), 7);
    EXPECT_EQ(rings, 1);  // served after it
}

// Every command answered with an indication for the message being read: each is read in turn,
// none from inside another's reply, and the serving ends.
TEST_F(SmsCommands, AModemThatAnswersOnlyWithIndicationsNeitherCrashesNorHangs) {
    start(emptySim());
    sms().Modem_ReloadAllSMS();
    // This line answers every command with an indication for index 1, so each read produces
    // another indication.
    auto flood = std::make_shared<test::OneAnswerLine>("\r\n+CMTI: \"SM\",1\r\n");
    auto ports = std::make_shared<FakeComPortFactory>(*clock);
    ports->attach(1, flood);
    ctx.ports = ports;
    ctx.comms = std::make_shared<frmComms>(ctx);
    ctx.comms->Form_load();
    Modem(ctx).connectReceiveEvent();
    const qint64 before = clock->msecs();
    sms().Modem_GetNewSMS(QStringLiteral("\r\n+CMTI: \"SM\",1\r\n"));
    // The serving must end within 120 s of fake clock.
    EXPECT_LT(clock->msecs() - before, 120000);
}

TEST_F(SmsCommands, ATypedRecipientLosesItsBlanksAndDashes) {
    start(emptySim());
    int32_t codePage = 0;
    // Spaces, dashes, brackets and dots are removed, and the send succeeds, so nothing goes to
    // drafts.
    EXPECT_EQ(sms().Modem_SendSMS2(QStringLiteral("+33 6 12-34 (56).78"), QStringLiteral("Hi"), codePage), 1);
    EXPECT_EQ(sentPdus()[0].toObject()[QStringLiteral("number")].toString(), QStringLiteral("+33612345678"));
    EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty());
}

// Unlike a one-part message before the first listing, a long one is neither moved to the PC nor
// deleted: all three parts stay on the SIM and the list shows it whole.
TEST_F(SmsCommands, ALongMessageBeforeTheFirstListingIsShownWhole) {
    start(emptySim());
    sms();
    modem().deliverSms(QStringLiteral("+33633333333"), longLatin);
    pumpEvents();
    EXPECT_TRUE(sms().Global_EndOfSMSList());
    EXPECT_EQ(inboxTexts(), QStringList({longLatin}));
    EXPECT_TRUE(pcTexts(QStringLiteral("IBX")).isEmpty());
    EXPECT_EQ(simIndexes().size(), 3);
}

/*
 * Drives Phonebook's SIM phonebook code against the simulated modem that ModemFixture provides.
 * Each test fills setup.sim's phonebooks before start(), then runs the reload, a reply handler or
 * a writer. It then checks the contact lists, the counters in ctx, the TblContact rows and the
 * commands written to the line. Tests that feed hand-made replies to a handler first set
 * strSendCmdHdr and strCurrPhoneBook, as the reload would, because the handlers read them to know
 * which command and which book a reply belongs to. LateOkLine wraps the modem line so that each
 * reply's final OK arrives a second of clock time late.
 */
#include "ModemFixture.h"
#include "gsm/ModemSMS.h"
#include "store/ContactLookup.h"

#include <QJsonDocument>
#include <utility>

using namespace dm;

namespace {

// Counts the SIM contacts stored in the database through the query's one field, n.
int simRows(Deskmate& ctx) {
    auto rs = ctx.db->QueryRecordset(QStringLiteral("select count(*) as n from TblContact where ContactLoc = 'SIM'"));
    return rs->Fields(QStringLiteral("n")).toInt();
}

// The modem's final OK of every reply comes in a read of its own, a second later.
class LateOkLine : public FakeLine {
  public:
    explicit LateOkLine(std::shared_ptr<sim::ModemLine> line) : m_line(std::move(line)) {}
    void received(const QByteArray& bytes, const QString& settings) override { m_line->received(bytes, settings); }
    // While a tail is held, new bytes queue behind it, and all of them come out together once its
    // release time has passed.
    QByteArray take(qint64 nowMs) override {
        QByteArray got = m_line->take(nowMs);
        if (!m_held.isEmpty()) {
            m_held += got;  // nothing overtakes what is held
            return m_heldUntil <= nowMs ? std::exchange(m_held, {}) : QByteArray();
        }
        // Only a read that has more than its OK is split. The six-byte OK is held until nowMs +
        // 1000 and the rest is returned now: 20 bytes read at t=0 give 14 bytes now and 6 bytes at
        // t>=1000. A bare OK passes straight through.
        if (got.endsWith("\r\nOK\r\n") && got.size() > 6) {
            m_held = got.right(6);
            m_heldUntil = nowMs + 1000;
            got.chop(6);
        }
        return got;
    }
    // While the OK is held, nothing is reported pending, so the reader sees the line go quiet
    // before the OK arrives.
    int pending(qint64 nowMs) override {
        if (m_held.isEmpty()) return m_line->pending(nowMs);
        return m_heldUntil <= nowMs ? int(m_held.size()) + m_line->pending(nowMs) : 0;
    }

  private:
    std::shared_ptr<sim::ModemLine> m_line;
    // The bytes held back; empty when nothing is held.
    QByteArray m_held;
    // The clock time from which the held bytes may be released.
    qint64 m_heldUntil = 0;
};

}  // namespace

using SimPhonebook = ModemFixture;

// Reads a full 250-entry SIM book. Entry 1, stored with type 145, comes back with a leading +.
// Entries 2 and 3 carry names in the two hex forms that the code decodes. The size of the LD book
// becomes the last-dialled count.
TEST_F(SimPhonebook, AFullPhonebookIsReadIntoTheContactsAndTheDatabase) {
    sim::Phonebook& sm = setup.sim.phonebooks[QStringLiteral("SM")];
    sm.size = 250;
    for (int i = 1; i <= 250; ++i) sm.entries[i] = {QString::number(90000000 + i), 129, QStringLiteral("N%1").arg(i)};
    sm.entries[1] = {QStringLiteral("6591234567"), 145, QStringLiteral("Tan, Ah Kow")};
    sm.entries[2].name = QStringLiteral("80004100420043");  // UCS2 "ABC"
    sm.entries[3].name = QStringLiteral("8102079192");      // "81" form over U+0380: Greek capitals
    setup.sim.phonebooks[QStringLiteral("LD")].size = 10;
    start();

    // After the reload the busy flag is clear and the command header is empty, so no command is
    // left waiting for a reply.
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    EXPECT_TRUE(ctx.gblnSIMPhoneBookLoaded);
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_EQ(ctx.gintSIMMaxEntries, 250);
    EXPECT_EQ(ctx.gintSIMMaxNoLen, 20);
    EXPECT_EQ(ctx.gintSIMMaxNameLen, 14);
    EXPECT_EQ(ctx.gclsModem->intLastDialPhoneLocCnt, 10);
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 250);
    const clsWMContact& sim = *ctx.gclsSIMContact;
    ASSERT_EQ(sim.count(), 250);
    EXPECT_EQ(sim.ContactName[0], QStringLiteral("Tan, Ah Kow"));
    EXPECT_EQ(sim.ContactNo[0], QStringLiteral("+6591234567"));
    EXPECT_EQ(sim.ContactNoType[0], QStringLiteral("145"));
    EXPECT_EQ(sim.ContactName[1], QStringLiteral("ABC"));
    EXPECT_EQ(sim.ContactName[2], QString::fromUtf8("ΑΒ"));
    // A SIM contact has no company, which is stored as a single space.
    EXPECT_EQ(sim.ContactCompany[0], QStringLiteral(" "));
    EXPECT_EQ(simRows(ctx), 250);
    // The look-up matches the local form 91234567 to the stored +6591234567 by their eight shared
    // trailing digits.
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("91234567")), QStringLiteral("Tan, Ah Kow"));
    EXPECT_EQ(ctx.gclsModem->strSendCmdHdr, QString());
}

// Every reply arrives in pieces across separate reads, so each must be gathered up to its final OK
// before parsing. Only entry 7 exists, so the book yields one contact.
TEST_F(SimPhonebook, ARepliesCutIntoPiecesAreJoinedBeforeParsing) {
    setup.sim.phonebooks[QStringLiteral("SM")].size = 250;
    setup.sim.phonebooks[QStringLiteral("SM")].entries[7] = {QStringLiteral("555"), 129, QStringLiteral("Al, Bo")};
    start();
    modem().setChunking(9, 1200);  // each piece after the engine's read has stopped
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    EXPECT_EQ(ctx.gintSIMMaxEntries, 250);
    ASSERT_EQ(ctx.gclsSIMContact->count(), 1);
    EXPECT_EQ(ctx.gclsSIMContact->ContactName[0], QStringLiteral("Al, Bo"));
}

// The size reply comes in two reads and only the second ends in OK. The first call returns false
// and sets nothing, and the second parses the whole joined text. Of the four +CPBR ranges, the
// second and third give the received-call and missed-call counts (20, 30), and the last gives the
// SIM size and maximum lengths (250, 40, 18).
TEST_F(SimPhonebook, ASizeReplyInTwoReadsIsParsedOnceAfterTheSecond) {
    start();
    Phonebook book(ctx);
    // A bare OK counts as a finished reply and leaves every size at 0.
    EXPECT_TRUE(book.Modem_PhoneBookSettingResponse(QStringLiteral("\r\nOK\r\n")));  // bare acknowledgement
    EXPECT_EQ(ctx.gintSIMMaxEntries, 0);
    EXPECT_FALSE(book.Modem_PhoneBookSettingResponse(
        QStringLiteral("\r\n+CPBR: (1-10),20,14\r\n\r\n+CPBR: (1-20),20,14\r\n\r\n+CPBR: (1-")));
    EXPECT_EQ(ctx.gintSIMMaxEntries, 0);
    EXPECT_TRUE(
        book.Modem_PhoneBookSettingResponse(QStringLiteral("30),20,14\r\n\r\n+CPBR: (1-250),40,18\r\n\r\nOK\r\n")));
    EXPECT_EQ(ctx.gclsModem->intRecvCallPhoneLocCnt, 20);
    EXPECT_EQ(ctx.gclsModem->intMissCallPhoneLocCnt, 30);
    EXPECT_EQ(ctx.gintSIMMaxEntries, 250);
    EXPECT_EQ(ctx.gintSIMMaxNoLen, 40);
    EXPECT_EQ(ctx.gintSIMMaxNameLen, 18);
    // The buffer that joined the two reads is emptied once they are parsed.
    EXPECT_EQ(ctx.strPhoneSizeBuff, QString());
}

// One malformed line fails the whole reply. The in-memory list keeps the entry parsed before the
// bad line, but the SIM rows in the database stay as they were.
TEST_F(SimPhonebook, AMalformedEntryLeavesTheDatabaseUntouched) {
    start();
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("Old"), QStringLiteral("111"));
    ctx.gclsModem->strCurrPhoneBook = QStringLiteral("\"SM\"");
    ctx.gclsModem->strSendCmdHdr = QStringLiteral("AT+CPBR=");
    EXPECT_FALSE(Phonebook(ctx).Modem_GetSIMPhoneBookList(
        QStringLiteral("\r\n+CPBR: 1,\"222\",129,\"New\"\r\n+CPBR: 2,\"333\"129\"Broken\"\r\n\r\nOK\r\n")));
    EXPECT_EQ(ctx.gclsSIMContact->ContactName, QStringList{QStringLiteral("New")});
    clsWMContact stored(ctx);
    ASSERT_TRUE(stored.QueryToArray(QStringLiteral("SIM")));
    EXPECT_EQ(stored.ContactName, QStringList{QStringLiteral("Old")});

    // A call register goes to the call contacts only.
    ctx.gclsModem->strCurrPhoneBook = QStringLiteral("\"MC\"");
    // With the call register "MC" selected, the entry goes only to gclsCallContact, and the
    // database still holds just the one SIM row.
    EXPECT_TRUE(Phonebook(ctx).Modem_ExtractPhoneRec(QStringLiteral("+CPBR: 1,\"444\",129,\"\"\r\n\r\nOK\r\n")));
    EXPECT_EQ(ctx.gclsCallContact->ContactNo, QStringList{QStringLiteral("444")});
    EXPECT_EQ(simRows(ctx), 1);
}

// Writing to location 0 sends AT+CPBW with an empty index, and the simulated modem fills the first
// free slot, which is 2 because 1 and 4 are taken. The number loses its spaces and dash and is
// sent with type 145 because of the +. The name loses its quotes and carriage return.
TEST_F(SimPhonebook, WritesAtTheFirstFreeLocationAndOverAFoundEntry) {
    sim::Phonebook& sm = setup.sim.phonebooks[QStringLiteral("SM")];
    sm.size = 250;
    sm.entries[1] = {QStringLiteral("111"), 129, QStringLiteral("Annabel")};
    sm.entries[4] = {QStringLiteral("222"), 129, QStringLiteral("Ann")};
    start();
    Phonebook book(ctx);
    ASSERT_TRUE(book.Modem_WritePhoneRecToSIM(0, QStringLiteral("+65 1234-5678"), QStringLiteral("New, \"Name\"\r")));
    EXPECT_TRUE(written().contains(QStringLiteral("AT+CPBW=,\"+6512345678\",145,\"New, Name\"\r")));

    // With false, "Ann" is accepted at location 1, which holds "Annabel". With true, the whole
    // trimmed name must match, and 0 means no entry matched.
    EXPECT_EQ(book.findPhoneRec(QStringLiteral("Ann"), false), 1);
    EXPECT_EQ(book.findPhoneRec(QStringLiteral("An"), true), 0);  // a prefix is not the name
    const int16_t ann = book.findPhoneRec(QStringLiteral(" Ann "), true);
    ASSERT_EQ(ann, 4);
    // Overwriting location 4 keeps only the digits of "+44 (77)", giving 4477, and sets type 145
    // because of the +. The call returns 1 when the write succeeds.
    EXPECT_EQ(book.writePhoneRec(ann, QStringLiteral("Ann"), QStringLiteral("+44 (77)")), 1);

    const auto state = modem().sim().phonebooks[QStringLiteral("SM")].entries;
    EXPECT_EQ(state.value(2).number, QStringLiteral("6512345678"));
    EXPECT_EQ(state.value(2).type, 145);
    EXPECT_EQ(state.value(2).name, QStringLiteral("New, Name"));
    EXPECT_EQ(state.value(4).number, QStringLiteral("4477"));
    EXPECT_EQ(state.value(4).type, 145);
}

// A + after the first character, and a number holding a quote, a carriage return and a semicolon,
// are both refused before anything reaches the line, each with its own message.
TEST_F(SimPhonebook, NumbersThatCouldEndTheCommandNeverReachTheModem) {
    start();
    Phonebook book(ctx);
    const qsizetype before = written().size();
    EXPECT_FALSE(book.Modem_WritePhoneRecToSIM(0, QStringLiteral("65+123"), QStringLiteral("A")));
    EXPECT_EQ(book.writePhoneRec(0, QStringLiteral("A"), QStringLiteral("1\"\r;H")), 0);
    EXPECT_EQ(written().size(), before);
    ASSERT_EQ(prompter->shown().size(), 2);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("MBOX_PLUS_SIGN_CONTRAINT"));
    EXPECT_EQ(prompter->shown()[1].text, QStringLiteral("MBOX_INVALID_PHONE_NO"));
}

// With the modem silent, the list command is sent 20 times before the load gives up. The error
// shows in the status line only while the splash is up; otherwise the loading status stays.
TEST_F(SimPhonebook, TwentyFailedReadsAreReportedOnlyWhileTheSplashShows) {
    start();
    modem().setSilent(true);
    ctx.gclsModem->strCurrPhoneBook = QStringLiteral("\"SM\"");
    for (const bool splash : {true, false}) {
        ctx.gblnSplashShowing = splash;
        ui->statuses.clear();
        const qsizetype before = written().count(QStringLiteral("AT+CPBR=1,250\r"));
        EXPECT_FALSE(Phonebook(ctx).Global_InitPhoneList(QStringLiteral("\"SM\""), 250));
        EXPECT_EQ(written().count(QStringLiteral("AT+CPBR=1,250\r")) - before, 20);
        EXPECT_EQ(status(), splash ? QStringLiteral("MSG_LOAD_PHONE_BOOK_ERROR") : QStringLiteral("MSG_LOADING"));
    }
}

// The size reply's OK comes a second late in a read of its own. The reload must still take the
// size of 120 and go on to read the one entry.
TEST_F(SimPhonebook, ASizeReplyWhoseOkComesInAReadOfItsOwnIsParsed) {
    setup.sim.phonebooks[QStringLiteral("SM")].size = 120;
    setup.sim.phonebooks[QStringLiteral("SM")].entries[3] = {QStringLiteral("555"), 129, QStringLiteral("Al")};
    start([](std::shared_ptr<sim::ModemLine> line) { return std::make_shared<LateOkLine>(line); });
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    EXPECT_EQ(ctx.gintSIMMaxEntries, 120);
    ASSERT_EQ(ctx.gclsSIMContact->count(), 1);
}

// With echo on, an ERROR reply fails both the size handler and the list handler, and the list
// handler also sets the status. Selecting the MC book must then succeed in under 5000 ms of clock
// time.
TEST_F(SimPhonebook, ABareErrorIsAnErrorAndAnEchoedSelectionIsNone) {
    setup.profile.echo = true;
    start();
    Phonebook book(ctx);
    ctx.gclsModem->strSendCmdHdr = Phonebook::kSizeQuery;
    EXPECT_FALSE(book.Modem_PhoneBookSettingResponse(QStringLiteral("\r\nERROR\r\n")));
    ctx.gclsModem->strSendCmdHdr = QStringLiteral("AT+CPBR=");
    EXPECT_FALSE(book.Modem_GetSIMPhoneBookList(QStringLiteral("\r\nERROR\r\n")));
    EXPECT_EQ(status(), QStringLiteral("Error in Phone Book List !"));

    const qint64 before = clock().msecs();
    EXPECT_TRUE(book.Modem_SetPhoneStorage(QStringLiteral("\"MC\"")));
    EXPECT_LT(clock().msecs() - before, 5000);
}

// A +CMTI notice placed inside the size reply must not break the reload. The message handler
// created by ModemSMS::of reads message 9 only after the list command AT+CPBR=1,50 has gone out.
TEST_F(SimPhonebook, AMessageAnnouncedInsideTheSizeReplyIsReadAfterTheReload) {
    sim::Phonebook& sm = setup.sim.phonebooks[QStringLiteral("SM")];
    sm.size = 50;
    sm.entries[1] = {QStringLiteral("111"), 129, QStringLiteral("Al")};
    sm.entries[2] = {QStringLiteral("222"), 129, QStringLiteral("Bo")};
    start();
    ModemSMS::of(ctx);
    modem().injectIntoNextReply("+CMTI: \"SM\",9", 1);
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    EXPECT_EQ(ctx.gintSIMMaxEntries, 50);
    EXPECT_EQ(ctx.gclsSIMContact->count(), 2);
    EXPECT_EQ(simRows(ctx), 2);
    const QString sent = written();
    EXPECT_GT(sent.indexOf(QStringLiteral("AT+CMGR=9\r")), sent.indexOf(QStringLiteral("AT+CPBR=1,50\r")));
}

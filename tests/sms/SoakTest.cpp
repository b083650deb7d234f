/*
 * Runs half an hour of random traffic on the virtual clock against the program's SMS, call and
 * phonebook code on the simulated modem. Each step draws one of twelve events from a seeded
 * generator. Some come from the network side: deliveries, rings, hang-ups, signal changes and
 * waiting calls. The rest are user actions: relist, send, delete, phonebook reload and dial. After
 * each event a random number of receive events is pumped. At the end the test checks the longest
 * hold and that every refused send was reported. It also checks that each delivered text not
 * deleted appears exactly once, and that every SIM message is listed.
 */
#include "SmsFixture.h"
#include "gsm/Calls.h"
#include "gsm/GsmResponders.h"
#include "gsm/ModemInit.h"
#include "gsm/ModemSMS.h"
#include "gsm/Phonebook.h"
#include "link/clsWMModem.h"
#include "store/clsWMSMS.h"

#include <QJsonArray>
#include <QJsonObject>
#include <random>

using namespace dm;
using dm::test::ModemFixture;

namespace {

constexpr qint64 kSessionMs = 30 * 60 * 1000;
// The longest any one action or receive event may hold the program: a listing's own limit.
constexpr qint64 kLongestWaitMs = 245 * 1000;

class Soak : public ModemFixture {
  protected:
    void SetUp() override {
        sim::ModemSetup s = sim::defaultSetup();
        s.sim.sms.clear();
        // The SIM starts empty with room for 250 messages; caller-number and call-waiting reports
        // are switched on.
        s.sim.smsSize = 250;
        s.profile.clip = 1;
        s.profile.ccwa = 1;
        start(s);
        installGsmResponders(ctx);
        installPhonebookResponders(ctx);
        installCallResponders(ctx);
    }
    // Every text the program holds as a received message: the SIM's lists and the PC inbox.
    QStringList receivedTexts() {
        // Only part 1 of a message gives a non-empty joined text, so each SIM message counts once,
        // whole.
        QStringList texts;
        for (int k = 0; k < ctx.gclsSMSInbox->NoOfSMS(); ++k)
            if (!ctx.gclsSMSInbox->JoinedText(k).isEmpty()) texts << ctx.gclsSMSInbox->JoinedText(k);
        clsWMSMS pc(ctx);
        pc.QueryToArray(QStringLiteral("IBX"));
        for (const SMSRecord& r : pc.records()) texts << pc.GetSMSText(r.SMSid);
        return texts;
    }
    // True if the SIM index is held by any of the three global lists.
    bool listed(const QString& index) {
        for (const auto& list : {ctx.gclsSMSInbox, ctx.gclsSMSOutbox, ctx.gclsSMSDraft})
            if (list->GetLocalIndex(index) >= 0) return true;
        return false;
    }
    // Runs an action and keeps the longest time one took.
    template <typename F>
    void timed(F&& action) {
        const qint64 before = clock->msecs();
        action();
        // Measured on the virtual clock, so only time the action itself advances is counted.
        longest = std::max(longest, clock->msecs() - before);
    }

    qint64 longest = 0;
};

}  // namespace

TEST_F(Soak, HalfAnHourOfTrafficLosesNothingAndDoublesNothing) {
    ModemSMS& sms = ModemSMS::of(ctx);
    ASSERT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);  // signal reports and indications on
    sms.Modem_ReloadAllSMS();
    // A fixed seed makes every run replay the same traffic.
    std::mt19937 rng(20261212);
    QStringList delivered, deleted;
    int sendsRefused = 0, sendsReportedRefused = 0;
    const QString longText = QStringLiteral("Part of a long message, told in several pieces. ").repeated(6);
    const qint64 end = clock->msecs() + kSessionMs;
    for (int n = 1; clock->msecs() < end; ++n) {
        const QString text = QStringLiteral("Message %1").arg(n);
        switch (rng() % 12) {
            case 0:
            case 1:
                // Only a delivery the modem stored (non-empty result) is expected to show up
                // later.
                if (!modem().deliverSms(QStringLiteral("+3361000%1").arg(n % 100), text).isEmpty()) delivered << text;
                break;
            case 2:
                // The long text is sent in several parts, testing that they are joined into one
                // message.
                if (!modem().deliverSms(QStringLiteral("+33620000000"), text + u' ' + longText).isEmpty())
                    delivered << text + u' ' + longText;
                break;
            case 3:
                modem().ring(QStringLiteral("+33630000000"));
                break;
            case 4:
                modem().farEndHangsUp(0);
                break;
            case 5:
                modem().setSignal(int(rng() % 32));
                break;
            case 6:
                modem().waitingCall(QStringLiteral("+33640000000"));
                break;
            case 7:
                timed([&] { sms.Modem_RelistSMS(); });
                break;
            case 8: {
                // One send in three is refused with error 38; the send must then return 0,
                // otherwise 1.
                const bool refuse = rng() % 3 == 0;
                if (refuse) modem().failSends(38);
                int32_t codePage = 0;
                int16_t r = 0;
                timed([&] { r = sms.Modem_SendSMS2(QStringLiteral("+33650000000"), text, codePage); });
                sendsRefused += refuse;
                sendsReportedRefused += refuse && r == 0;
                EXPECT_TRUE(refuse || r == 1) << "send " << n;
                // Clears the refusal so later sends succeed.
                modem().failSends(0, 0);
                break;
            }
            case 9:
                if (ctx.gclsSMSInbox->NoOfSMS() > 0) {
                    const SMSRecord r = ctx.gclsSMSInbox->records().first();
                    const QString joined = ctx.gclsSMSInbox->JoinedText(0);
                    timed([&] {
                        // A deletion counts only if Modem_DelSMS reports success and the record
                        // was a whole message's part 1.
                        if (sms.Modem_DelSMS(r.SMSid) != 0 && !joined.isEmpty()) deleted << joined;
                    });
                }
                break;
            case 10:
                // Clearing the flag forces the reload to read the SIM phonebook again.
                ctx.gblnSIMPhoneBookLoaded = false;
                timed([&] { Phonebook(ctx).Global_ReloadSIMPhoneBook(); });
                break;
            default:
                timed([&] { Calls(ctx).Modem_MakeCall(QStringLiteral("0612345678")); });
                break;
        }
        // The event loop between two user actions.
        for (int rounds = int(rng() % 30); rounds > 0; --rounds) {
            clock->advance(100);
            timed([&] { port().pumpReceiveEvent(); });
        }
        clock->advance(rng() % 4000);
    }
    // Ends any call, lets pending reports arrive, then relists so the lists match the SIM.
    modem().farEndHangsUp(0);
    pumpEvents();
    sms.Modem_RelistSMS();

    EXPECT_LE(longest, kLongestWaitMs);
    EXPECT_EQ(sendsReportedRefused, sendsRefused);
    // More than 50 deliveries ensures the run really exercised the receive path.
    ASSERT_GT(delivered.size(), 50);
    const QStringList received = receivedTexts();
    for (const QString& text : delivered) {
        if (deleted.contains(text)) continue;
        // Once: neither lost nor duplicated.
        EXPECT_EQ(received.count(text), 1) << text.toStdString();
    }
    for (const QJsonValue& m : simMessages()) {
        const QString index = QString::number(m[QStringLiteral("index")].toInt());
        EXPECT_TRUE(listed(index)) << "SIM message " << index.toStdString() << " never seen";
    }
}

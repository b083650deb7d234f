#include "GsmFixture.h"
#include "gsm/Calls.h"
#include "gsm/ModemSMS.h"
#include "gsm/Network.h"
#include "gsm/Phonebook.h"

#include <gtest/gtest.h>
#include <QThread>
#include <cstdio>
#include <functional>

using namespace dm;
using namespace dm::test;

namespace {

// One operation can take its own longest wait and one turn of serving the codes that came
// during it: at most a minute of serving and the code it was busy with then, a message
// listing with its reads at worst.
constexpr qint64 kServingTurnMs = (60 + 270) * 1000;

class StuckModem : public GsmFixture {
  protected:
    // Runs `op` on a thread with a small stack, as a modem that makes the engine recurse would
    // overflow it.
    void onSmallStack(const std::function<void()>& op) {
        std::unique_ptr<QThread> thread(QThread::create(op));
        thread->setStackSize(256 * 1024);
        thread->start();
        thread->wait();
    }
};

}  // namespace

// A modem that answers every command with codes only, garbled ("\0+CMTI:" is line noise, not
// a code) or well formed and repeated forever: no operation recurses, and each ends within its
// own limit and one turn of serving.
TEST_F(StuckModem, CodesInEveryAnswerCannotRecurseOrHoldTheProgram) {
    const QByteArray answers[] = {QByteArray("\0+CMTI: ,1\r\n", 12),
                                  "\r\n+CCWA: \"0622\",129,1\r\n\r\n+CMTI: \"SM\",1\r\n"};
    const struct {
        const char* name;
        std::function<void()> run;
        qint64 ownMs;
    } operations[] = {
        {"GPRS attach", [this] { Network(ctx).Global_GSMRegistered_GPRSNetworkAttach(); }, 3000 + 6000 + 6000},
        {"phonebook storage", [this] { Phonebook(ctx).Modem_SetPhoneStorage(QStringLiteral("\"SM\"")); }, 30000 + 6000},
        {"new message", [this] { ModemSMS::of(ctx).Modem_GetNewSMS(QStringLiteral("\r\n+CMTI: \"SM\",3\r\n")); },
         270000},
    };
    for (const QByteArray& answer : answers) {
        for (const auto& op : operations) {
            SCOPED_TRACE(op.name);
            ctx.responders.reset();
            ctx.unsolicited.reset();
            ctx.gclsSMSCommands.reset();
            startAnsweringEverything(answer);
            installCallResponders(ctx);
            ModemSMS::of(ctx);
            const qint64 before = clock->msecs();
            onSmallStack(op.run);
            EXPECT_LT(clock->msecs() - before, op.ownMs + kServingTurnMs);
            std::printf("%s: %lld ms\n", op.name, static_cast<long long>(clock->msecs() - before));
        }
    }
}

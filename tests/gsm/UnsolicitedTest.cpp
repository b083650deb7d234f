#include "GsmFixture.h"
#include "gsm/Calls.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

// The modem as the initialisation leaves it, with the call services installed and the receive
// event serving what the modem says by itself.
class UnsolicitedTest : public GsmFixture {
  protected:
    UnsolicitedTest() {
        configured();
        setup.profile.clip = 1;
        start();
        installCallResponders(ctx);
        ctx.gcolText.insert("MSG_NEW_INCOMING_CALL", "is calling");
        // Messages are not served here: the new-message routine only records what it is offered.
        Modem::responders(ctx).Modem_GetNewSMS = [this](const QString& reply) -> int16_t {
            if (!reply.contains(QStringLiteral("+CMTI: "))) return 0;
            offeredMessages << reply;
            return -1;
        };
    }
    // Lets the modem's time run on and raises the receive event, as the event loop would.
    bool receive(qint64 ms = 200) {
        clock->advance(ms);
        return port(1)->pumpReceiveEvent();
    }
    QStringList offeredMessages;
};

}  // namespace

TEST_F(UnsolicitedTest, ARingAndANewMessageInOneReadAreBothServed) {
    modem().deliverSms(QStringLiteral("+33611111111"), QStringLiteral("Hello"));
    modem().ring(QStringLiteral("+33612345678"));
    ASSERT_TRUE(receive());
    EXPECT_EQ(offeredMessages.size(), 1);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("RING"));
    EXPECT_EQ(ui->status.last(), QStringLiteral("+33612345678 is calling"));
    EXPECT_EQ(state().calls().size(), 1);

    // Alone, the indication does reach the new-message routine.
    modem().farEndHangsUp();
    state().strSendCmdHdr.clear();
    receive(5000);
    modem().deliverSms(QStringLiteral("+33611111111"), QStringLiteral("Again"));
    ASSERT_TRUE(receive());
    EXPECT_EQ(offeredMessages.size(), 2);
}

TEST_F(UnsolicitedTest, ASignalReportWithACommandOutstandingIsNotTaken) {
    Modem engine(ctx);
    ASSERT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+WIND=63;+CCED=1,8\r")), -1);
    EXPECT_EQ(ui->antenna, QStringList({"20"}));  // the first report comes with the answer

    // With nothing outstanding a report is painted.
    modem().setSignal(9);
    ASSERT_TRUE(receive());
    EXPECT_EQ(ui->antenna, QStringList({"20", "9"}));
    EXPECT_EQ(state().strSendCmdHdr, QString());

    // With a command outstanding it is read with that command's answer, but is no part of it.
    engine.Modem_SendCmdNoWait(QStringLiteral("AT+CREG?\r"));
    modem().setSignal(25);
    EXPECT_EQ(engine.Modem_ReadProcessReply(), -1);
    EXPECT_FALSE(state().strRecvBuff.contains(QStringLiteral("+CSQ:")));
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,1"));
    EXPECT_EQ(ui->antenna, QStringList({"20", "9"}));
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

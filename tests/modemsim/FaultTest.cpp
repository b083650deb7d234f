#include "ModemFixture.h"
#include "modemsim/Control.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dm::sim {
namespace {

using Faults = ModemFixture;

TEST_F(Faults, RepliesCutIntoPiecesArriveOverTime) {
    quiet();
    modem().setChunking(5, 50);
    line.received("AT+CGMI\r", "115200,N,8,1");
    EXPECT_EQ(line.pending(clock.msecs()), 5);
    EXPECT_EQ(wait(0), "\r\nWAV");
    EXPECT_EQ(wait(50), "ECOM ");
    EXPECT_EQ(wait(1000), "MODEM\r\n\r\nOK\r\n");
}

TEST_F(Faults, DelayInjectionSilenceAndUnplugging) {
    quiet();
    modem().setReplyDelay(3000);
    EXPECT_EQ(send("AT\r", 2900), "");
    EXPECT_EQ(wait(100), "\r\nOK\r\n");
    modem().setReplyDelay(0);
    modem().injectIntoNextReply("RING");
    EXPECT_EQ(send("AT+CSQ\r"), "\r\n+CSQ: 20\r\nRING\r\n,99\r\n\r\nOK\r\n");
    modem().setSilent(true);
    EXPECT_EQ(send("AT\r", 5000), "");
    modem().clearFaults();
    EXPECT_EQ(send("AT\r"), "\r\nOK\r\n");
    modem().unplug();
    EXPECT_EQ(send("AT\r"), "");
    EXPECT_TRUE(modem().deliverSms(QStringLiteral("+331"), QStringLiteral("x")).isEmpty());
    modem().plug();
    // Back with its stored profile: echo on again.
    EXPECT_EQ(send("AT\r"), "AT\r\r\nOK\r\n");
}

TEST_F(Faults, ControlCommandsDriveTheModem) {
    quiet();
    struct Case {
        QByteArray command, reply;
    } cases[] = {
        {"sms +33611 Hello there", "OK 3"},
        {"sms-pdu 00040B911346610089F60000208062917314080CC8F71D14969741F977FD07", "OK 4"},
        {"sms-pdu 0011", "ERROR not delivered"},
        {"ring +33612345678", "OK"},
        {"hangup", "OK"},
        {"signal 9", "OK"},
        {"reg 5", "OK"},
        {"gprs 0", "OK"},
        {"fault chunk 4 10", "OK"},
        {"fault send-error 38 2", "OK"},
        {"fault clear", "OK"},
        {"fault bogus", "ERROR unknown fault"},
        {"dance", "ERROR unknown command"},
    };
    for (const Case& c : cases) EXPECT_EQ(runControl(modem(), c.command), c.reply) << c.command.constData();
    const QJsonObject state = QJsonDocument::fromJson(runControl(modem(), "state")).object();
    EXPECT_EQ(state["network"].toObject()["registration"].toInt(), 5);
    EXPECT_EQ(state["network"].toObject()["signal"].toInt(), 9);
    EXPECT_EQ(state["sim"].toObject()["messages"].toArray()[2].toObject()["text"].toString(), "Hello there");
    EXPECT_EQ(state["sim"].toObject()["messages"].toArray()[3].toObject()["text"].toString(), "How are you?");
}

}  // namespace
}  // namespace dm::sim

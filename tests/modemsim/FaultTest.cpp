/*
 * Exercises the simulated modem's fault controls: replies cut into chunks, reply delay, codes
 * inserted mid-line or at line boundaries, silence, and unplugging. It also checks the text
 * commands that runControl accepts. Faults are set through modem() and shape the following replies
 * until clearFaults(); codes queued by injectIntoNextReply affect only the next reply. A seed
 * fixes where codes land when no line is given, so the same seed repeats the same places.
 */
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
    // Five bytes are released every 50 ms, so 5 bytes are pending at once, the next 5 come 50 ms
    // later, and the rest within 1000 ms.
    modem().setChunking(5, 50);
    line.received("AT+CGMI\r", "115200,N,8,1");
    EXPECT_EQ(line.pending(clock.msecs()), 5);
    EXPECT_EQ(wait(0), "\r\nWAV");
    EXPECT_EQ(wait(50), "ECOM ");
    EXPECT_EQ(wait(1000), "MODEM\r\n\r\nOK\r\n");
}

TEST_F(Faults, DelayInjectionSilenceAndUnplugging) {
    quiet();
    // With a 3000 ms delay, nothing is back at 2900 ms and the OK comes at 3000 ms.
    modem().setReplyDelay(3000);
    EXPECT_EQ(send("AT\r", 2900), "");
    EXPECT_EQ(wait(100), "\r\nOK\r\n");
    modem().setReplyDelay(0);
    modem().injectMidline("RING");
    // The mid-line code splits the +CSQ line between its two values.
    EXPECT_EQ(send("AT+CSQ\r"), "\r\n+CSQ: 20\r\nRING\r\n,99\r\n\r\nOK\r\n");
    modem().setSilent(true);
    EXPECT_EQ(send("AT\r", 5000), "");
    modem().clearFaults();
    EXPECT_EQ(send("AT\r"), "\r\nOK\r\n");
    modem().unplug();
    EXPECT_EQ(send("AT\r"), "");
    // An unplugged modem delivers no SMS and returns an empty result.
    EXPECT_TRUE(modem().deliverSms(QStringLiteral("+331"), QStringLiteral("x")).isEmpty());
    modem().plug();
    // Back with its stored profile: echo on again.
    EXPECT_EQ(send("AT\r"), "AT\r\r\nOK\r\n");
}

TEST_F(Faults, CodesInjectedIntoAReplyComeAtALineBoundary) {
    quiet();
    // afterLine 1 puts the codes after the +CSQ line and 2 after OK. The value 9, past the last
    // line, puts them at the end of the reply.
    const struct {
        QList<QByteArray> codes;
        int afterLine;
        QByteArray reply;
    } cases[] = {
        {{"RING"}, 1, "\r\n+CSQ: 20,99\r\n\r\nRING\r\n\r\nOK\r\n"},
        {{"+CMTI: \"SM\",1", "RING"}, 2, "\r\n+CSQ: 20,99\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",1\r\n\r\nRING\r\n"},
        {{"RING"}, 9, "\r\n+CSQ: 20,99\r\n\r\nOK\r\n\r\nRING\r\n"},
    };
    for (const auto& c : cases) {
        modem().injectIntoNextReply(c.codes, c.afterLine);
        EXPECT_EQ(send("AT+CSQ\r"), c.reply);
        EXPECT_EQ(send("AT+CSQ\r"), "\r\n+CSQ: 20,99\r\n\r\nOK\r\n");  // only the next reply
    }
    // A prompt has no line to follow: the code comes before it.
    modem().injectIntoNextReply("RING", 1);
    EXPECT_EQ(send("AT+CMGS=5\r"), "\r\nRING\r\n\r\n> ");
    // ESC leaves the message prompt, so the following commands are plain.
    send("\x1b");
    // Without a line given, the seed chooses: the same seed, the same place.
    QList<QByteArray> seen;
    for (int round = 0; round < 2; ++round) {
        // Reseeding with 7 before each round makes both rounds of four replies match.
        modem().setFaultSeed(7);
        for (int i = 0; i < 4; ++i) {
            modem().injectIntoNextReply("RING");
            seen << send("AT+CSQ\r");
        }
    }
    EXPECT_EQ(seen.mid(0, 4), seen.mid(4));
    // Every seeded placement is one of the two already checked: after the first line or at the
    // end.
    for (const QByteArray& r : seen) EXPECT_TRUE(r == cases[0].reply || r == cases[2].reply) << r.toStdString();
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
        {"fault inject-line 1 RING", "OK"},
        {"fault inject-many RING|+CMTI: \"SM\",1", "OK"},
        {"fault inject-midline RING", "OK"},
        {"fault seed 3", "OK"},
        {"fault clear", "OK"},
        {"fault bogus", "ERROR unknown fault"},
        {"dance", "ERROR unknown command"},
    };
    // A delivered SMS answers "OK" with its storage index, so index 3 is element 2 of the messages
    // array below.
    for (const Case& c : cases) EXPECT_EQ(runControl(modem(), c.command), c.reply) << c.command.constData();
    // The state JSON shows the control commands took effect: registration 5, signal 9 and both
    // delivered texts.
    const QJsonObject state = QJsonDocument::fromJson(runControl(modem(), "state")).object();
    EXPECT_EQ(state["network"].toObject()["registration"].toInt(), 5);
    EXPECT_EQ(state["network"].toObject()["signal"].toInt(), 9);
    EXPECT_EQ(state["sim"].toObject()["messages"].toArray()[2].toObject()["text"].toString(), "Hello there");
    EXPECT_EQ(state["sim"].toObject()["messages"].toArray()[3].toObject()["text"].toString(), "How are you?");
}

}  // namespace
}  // namespace dm::sim

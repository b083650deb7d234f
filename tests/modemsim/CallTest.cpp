/*
 * Plays voice-call scenarios against the simulated modem through ModemFixture: dialling,
 * answering, busy and redial, call waiting with +CHLD, missed calls, +CPAS activity and the
 * network's no-answer time-out. Each test writes AT lines with send() and advances the virtual
 * clock with wait(), comparing the exact bytes that come back. The modem() hooks stand in for the
 * far end and the network. Replies that depend on time, such as the connect indication and RING,
 * appear only once enough virtual milliseconds have passed.
 */
#include "ModemFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace dm::sim {
namespace {

class Calls : public ModemFixture {
  protected:
    // Echo is turned off, and the +WIND mask, caller identification and call waiting are switched
    // on, so later replies carry +WIND, +CLIP and +CCWA lines.
    void SetUp() override {
        quiet();
        ASSERT_EQ(send("AT+WIND=63;+CLIP=1;+CCWA=1,1\r"), "\r\nOK\r\n");
    }
};

TEST_F(Calls, DialledCallConnectsWhenTheFarEndAnswers) {
    // Within 300 ms only the +WIND line is back. +WIND: 2 arrives within the next 1500 ms, and the
    // dial's OK waits for the far end.
    EXPECT_EQ(send("ATD0612345679;\r", 300), "\r\n+WIND: 5,1\r\n");
    EXPECT_EQ(wait(1500), "\r\n+WIND: 2\r\n");
    EXPECT_EQ(send("AT+CLCC\r"), "\r\n+CLCC: 1,0,3,0,0,\"0612345679\",129,\"Bob\"\r\n\r\nOK\r\n");
    modem().farEndAnswers();
    // The OK for ATD comes only once farEndAnswers() is called.
    EXPECT_EQ(wait(10), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+VTS=5;+WDTMF=1,\"5\",9,2\r"), "\r\nOK\r\n");
    modem().farEndHangsUp();
    EXPECT_EQ(wait(10), "\r\nNO CARRIER\r\n\r\n+WIND: 6,1\r\n");
    // After the hang-up there is no call, so DTMF fails with +CME ERROR: 3.
    EXPECT_EQ(send("AT+VTS=5\r"), "\r\n+CME ERROR: 3\r\n");
    // The dialled number and its name are stored as entry 1 of the "LD" phonebook.
    EXPECT_EQ(send("AT+CPBS=\"LD\";+CPBR=1\r"), "\r\n+CPBR: 1,\"0612345679\",129,\"Bob\"\r\n\r\nOK\r\n");
}

TEST_F(Calls, BusyRedialAndRefusals) {
    send("ATD+4930;\r", 2000);
    modem().farEndBusy();
    EXPECT_EQ(wait(10), "\r\nBUSY\r\n\r\n+WIND: 6,1\r\n");
    // ATDL redials the last number, which is echoed as a line of its own before the +WIND line.
    EXPECT_EQ(send("ATDL\r", 300), "\r\n+4930;\r\n\r\n+WIND: 5,1\r\n");
    EXPECT_EQ(modem().stateJson()["calls"].toArray()[0].toObject()["number"].toString(), "+4930");
    EXPECT_EQ(send("ATH\r"), "\r\nOK\r\n");
    // A letter in the number is refused. With registration 0, a valid dial answers NO CARRIER.
    EXPECT_EQ(send("ATD12a;\r"), "\r\nERROR\r\n");
    modem().setRegistration(0);
    EXPECT_EQ(send("ATD0612;\r"), "\r\nNO CARRIER\r\n");
}

TEST_F(Calls, IncomingCallRingsWithCallerUntilAnswered) {
    modem().ring(QStringLiteral("+33612345678"));
    EXPECT_EQ(wait(10), "\r\n+WIND: 5,1\r\n\r\nRING\r\n\r\n+CLIP: \"+33612345678\",145\r\n");
    // An unanswered call repeats RING and +CLIP 3000 ms later.
    EXPECT_EQ(wait(3000), "\r\nRING\r\n\r\n+CLIP: \"+33612345678\",145\r\n");
    EXPECT_EQ(send("ATA\r"), "\r\nOK\r\n");
    // Once answered, the call stops ringing for at least 6 s.
    EXPECT_EQ(wait(6000), "");
    EXPECT_EQ(send("AT+CRC=1\r"), "\r\nOK\r\n");
    // A second caller waits; +CHLD swaps, joins and releases.
    modem().ring(QStringLiteral("0612345679"));
    EXPECT_EQ(wait(10), "\r\n+WIND: 5,2\r\n\r\n+CCWA: \"0612345679\",129,1\r\n");
    // CHLD=2 changes the state field of both calls, as the two +CLCC lines show.
    EXPECT_EQ(send("AT+CHLD=2;+CLCC\r"),
              "\r\n+CLCC: 1,1,1,0,0,\"+33612345678\",145,\"Alice\"\r\n+CLCC: 2,1,0,0,0,\"0612345679\",129,\"Bob\"\r\n"
              "\r\nOK\r\n");
    // CHLD=3 joins the calls, so the multiparty field of both lines becomes 1.
    EXPECT_EQ(send("AT+CHLD=3;+CLCC\r"),
              "\r\n+CLCC: 1,1,0,0,1,\"+33612345678\",145,\"Alice\"\r\n+CLCC: 2,1,0,0,1,\"0612345679\",129,\"Bob\"\r\n"
              "\r\nOK\r\n");
    // CHLD=11 releases call 1 only. CHLD=4 is then refused with a single call, and CHLD=1 releases
    // the last call.
    EXPECT_EQ(send("AT+CHLD=11;+CLCC\r"), "\r\n+CLCC: 2,1,0,0,1,\"0612345679\",129,\"Bob\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CHLD=4\r"), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("AT+CHLD=1;+CLCC\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CHLD=1\r"), "\r\n+CME ERROR: 3\r\n");
}

TEST_F(Calls, UnansweredCallerIsAMissedCallAndTransferEndsBothCalls) {
    modem().ring(QStringLiteral("0699"));
    wait(10);
    // A caller hanging up before the answer is stored in the "MC" list with an empty name.
    modem().farEndHangsUp();
    EXPECT_EQ(wait(10), "\r\n+WIND: 6,1\r\n");
    EXPECT_EQ(send("AT+CPBS=\"MC\";+CPBR=1\r"), "\r\n+CPBR: 1,\"0699\",129,\"\"\r\n\r\nOK\r\n");
    modem().ring(QStringLiteral("0611"));
    send("ATA\r");
    send("ATD0622;\r", 2000);
    modem().farEndAnswers();
    wait(10);
    // One answered call plus one dialled and answered call: CHLD=4 ends both, so +CLCC lists
    // nothing.
    EXPECT_EQ(send("AT+CHLD=4;+CLCC\r"), "\r\nOK\r\n");
}

TEST_F(Calls, ToneAndPulseModifiersAreIgnoredAndActivityFollowsTheCalls) {
    EXPECT_EQ(send("AT+CPAS\r"), "\r\n+CPAS: 0\r\n\r\nOK\r\n");
    EXPECT_EQ(send("ATDT0612345679;\r", 300), "\r\n+WIND: 5,1\r\n");
    // +CPAS reports 0 when idle, 4 while a dialled call is up and 3 while ringing.
    EXPECT_EQ(send("AT+CPAS\r"), "\r\n+CPAS: 4\r\n\r\nOK\r\n");
    EXPECT_EQ(modem().stateJson()["calls"].toArray()[0].toObject()["number"].toString(), "0612345679");
    EXPECT_EQ(send("ATH\r"), "\r\nOK\r\n");
    // A lowercase command with a P modifier is accepted; the stored number has no modifier.
    EXPECT_EQ(send("atdp+4930;\r", 300), "\r\n+WIND: 5,1\r\n");
    EXPECT_EQ(modem().stateJson()["calls"].toArray()[0].toObject()["number"].toString(), "+4930");
    EXPECT_EQ(send("ATH\r"), "\r\nOK\r\n");
    modem().ring(QStringLiteral("0699"));
    wait(10);
    EXPECT_EQ(send("AT+CPAS\r"), "\r\n+CPAS: 3\r\n\r\nOK\r\n");
}

TEST_F(Calls, TheNetworkEndsACallNobodyAnswers) {
    send("ATD0612;\r", 2000);
    modem().farEndBusy();
    // A new call with the same index is not ended by the first call's time-out.
    EXPECT_EQ(send("ATD0612;\r", 2000), "\r\nBUSY\r\n\r\n+WIND: 6,1\r\n\r\n+WIND: 5,1\r\n\r\n+WIND: 2\r\n");
    EXPECT_EQ(wait(57990), "");  // past the first call's minute
    // At 62000 ms, 60000 ms after the second dial, that call ends with NO ANSWER.
    EXPECT_EQ(wait(10), "\r\nNO ANSWER\r\n\r\n+WIND: 6,1\r\n");
    EXPECT_EQ(send("AT+CLCC\r"), "\r\nOK\r\n");

    ModemSetup s = defaultSetup();
    // A second line uses a 5000 ms no-answer time and its own result text. Its echo is still on,
    // so at 4990 ms only the echoed command is back.
    s.network.noAnswerMs = 5000;
    s.network.noAnswerResult = "NO CARRIER";
    ModemLine other(clock, s);
    other.received("ATD0612;\r", "115200,N,8,1");
    clock.advance(4990);
    EXPECT_EQ(other.take(clock.msecs()), "ATD0612;\r");
    clock.advance(10);
    EXPECT_EQ(other.take(clock.msecs()), "\r\nNO CARRIER\r\n");
}

}  // namespace
}  // namespace dm::sim

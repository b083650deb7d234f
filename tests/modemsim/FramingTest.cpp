/*
 * Checks the simulated modem's framing of command lines and replies: echo, verbose and numeric
 * results, error formats before and after +CMEE, chained commands, backspace editing, speed
 * changes and autobaud, and indications gated by their masks. Identity is parameterised over
 * Exchange pairs, each sent after quiet() and compared byte for byte. Tests that skip quiet() see
 * their command echoed back first, because the fixture's modem starts with echo on.
 */
#include "ModemFixture.h"

namespace dm::sim {
namespace {

using Framing = ModemFixture;

TEST_F(Framing, EchoesUntilSwitchedOffAndAnswersVerbose) {
    // Echo is on at start. The ATE0 line itself is still echoed, because echo stops only after
    // that line.
    EXPECT_EQ(send("AT\r"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(send("AT+CGMI\r"), "AT+CGMI\r\r\nWAVECOM MODEM\r\n\r\nOK\r\n");
    EXPECT_EQ(send("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(send("AT\r"), "\r\nOK\r\n");
}

// The PrintTo in the fixture header names each parameter by its trimmed request.
class Identity : public ModemFixture, public ::testing::WithParamInterface<Exchange> {};

TEST_P(Identity, Answers) {
    quiet();
    EXPECT_EQ(send(GetParam().request), GetParam().reply);
}

// The rows cover: lowercase is accepted; a bad command in a chain gives ERROR after the good one's
// output; a line without AT gets no reply; and &W inside a chain keeps the later query in the same
// reply.
INSTANTIATE_TEST_SUITE_P(
    Commands, Identity,
    ::testing::Values(Exchange{"AT+CGMI\r", "\r\nWAVECOM MODEM\r\n\r\nOK\r\n"},
                      Exchange{"at+cgmi\r", "\r\nWAVECOM MODEM\r\n\r\nOK\r\n"},
                      Exchange{"AT+CGMM\r", "\r\nMULTIBAND  900E  1800\r\n\r\nOK\r\n"},
                      Exchange{"ATI\r", "\r\nWAVECOM MODEM\r\nMULTIBAND  900E  1800\r\n\r\nOK\r\n"},
                      Exchange{"AT+CGSN\r", "\r\n351234567890128\r\n\r\nOK\r\n"},
                      Exchange{"AT+CIMI\r", "\r\n208011234567890\r\n\r\nOK\r\n"},
                      Exchange{"AT+IPR?\r", "\r\n+IPR: 115200\r\n\r\nOK\r\n"},
                      Exchange{"AT+CFUN?\r", "\r\n+CFUN: 1\r\n\r\nOK\r\n"}, Exchange{"AT+XYZ\r", "\r\nERROR\r\n"},
                      Exchange{"AT+CGMI;+XYZ\r", "\r\nWAVECOM MODEM\r\n\r\nERROR\r\n"},
                      Exchange{"AT+CMEE=7\r", "\r\n+CME ERROR: 3\r\n"}, Exchange{"noise\r", ""},
                      Exchange{"AT+VGR=64;&W;+VGR?\r", "\r\n+VGR: 64\r\n\r\nOK\r\n"},
                      Exchange{"AT+SPEAKER=1;+VGT=192;+VTD=6\r", "\r\nOK\r\n"},
                      Exchange{"AT+CBST=14,0,1;&W;+CBST?\r", "\r\n+CBST: 14,0,1\r\n\r\nOK\r\n"},
                      Exchange{"AT+CBST=3,0,1\r", "\r\n+CME ERROR: 3\r\n"},
                      Exchange{"AT+WIOR=3\r", "\r\n+WIOR: 0\r\n\r\nOK\r\n"},
                      Exchange{"ATS0?\r", "\r\n000\r\n\r\nOK\r\n"}));

// Plain ERROR until +CMEE=1. After that, the phonebook fails with +CME ERROR and the message read
// with +CMS ERROR.
TEST_F(Framing, ErrorsAreVerboseOnlyOnceAskedFor) {
    EXPECT_EQ(send("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPBR=999\r"), "\r\nERROR\r\n");
    EXPECT_EQ(send("AT+CMGR=99\r"), "\r\nERROR\r\n");
    EXPECT_EQ(send("AT+CMEE=1\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPBR=999\r"), "\r\n+CME ERROR: 21\r\n");
    EXPECT_EQ(send("AT+CMGR=99\r"), "\r\n+CMS ERROR: 321\r\n");
}

TEST_F(Framing, NumericResultCodesAfterV0) {
    quiet();
    // After V0, replies lose the leading CRLF and end in a digit and CR: 0 for OK, 4 for an error.
    EXPECT_EQ(send("ATV0\r"), "0\r");
    EXPECT_EQ(send("AT+CSQ\r"), "+CSQ: 20,99\r\n0\r");
    EXPECT_EQ(send("AT+BAD\r"), "4\r");
}

TEST_F(Framing, PhonebookSizeQueryInOneLineAnswersEachCommand) {
    quiet();
    // Each +CPBR=? answers for the storage selected just before it: "SM" has 1-250 entries, the
    // other three 1-10.
    EXPECT_EQ(send("AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";+CPBR=?\r"),
              "\r\n+CPBR: (1-10),20,14\r\n\r\n+CPBR: (1-10),20,14\r\n\r\n+CPBR: (1-10),20,14\r\n"
              "\r\n+CPBR: (1-250),20,14\r\n\r\nOK\r\n");
}

TEST_F(Framing, InitialisationAndCloseStringsAreAccepted) {
    // Echo is still on for this line, and the ATE0 in it only applies afterwards.
    EXPECT_EQ(send("ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r"),
              "ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r\r\nOK\r\n");
    EXPECT_EQ(send("AT+CLIP?\r"), "\r\n+CLIP: 1,1\r\n\r\nOK\r\n");
    // This line is not echoed because echo was off when it arrived. E1 and &W then store echo on,
    // so the ATZ after it is echoed.
    EXPECT_EQ(send("ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W\r"), "\r\nOK\r\n");
    // Echo is back on and stored in the profile, so a restart keeps it.
    EXPECT_EQ(send("ATZ\r"), "ATZ\r\r\nOK\r\n");
}

TEST_F(Framing, BackspaceEditsTheLine) {
    quiet();
    // The backspace removes the X, leaving AT+CGMI.
    EXPECT_EQ(send("AT+CGMX\bI\r"), "\r\nWAVECOM MODEM\r\n\r\nOK\r\n");
}

TEST_F(Framing, SpeedChangeAnswersAtTheOldSpeedThenNeedsTheNewOne) {
    quiet();
    EXPECT_EQ(send("AT+IPR=9600\r"), "\r\nOK\r\n");
    // Once the speed has changed, bytes at 115200 baud come back as garbage with no OK.
    const QByteArray garbage = send("AT\r");
    EXPECT_FALSE(garbage.contains("OK"));
    EXPECT_EQ(send("AT+CGMI\r", 100, QStringLiteral("9600,N,8,1")), "\r\nWAVECOM MODEM\r\n\r\nOK\r\n");
    // A client still at the old speed neither reaches the modem nor reads it.
    const QByteArray noise = send("AT+CGMI\r", 100, QStringLiteral("115200,N,8,1"));
    EXPECT_FALSE(noise.contains("WAVECOM"));
    // The stored setting is 9600 even though the last line was sent at 115200.
    EXPECT_EQ(modem().stateJson()["settings"].toObject()["ipr"].toInt(), 9600);
}

TEST_F(Framing, AutobaudFollowsTheClient) {
    quiet();
    // With +IPR=0 the modem answers at whichever speed the client uses.
    EXPECT_EQ(send("at+ipr=0\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT\r", 100, QStringLiteral("9600,N,8,1")), "\r\nOK\r\n");
    EXPECT_EQ(send("AT\r", 100, QStringLiteral("115200,N,8,1")), "\r\nOK\r\n");
}

TEST_F(Framing, WindIndicationsFollowTheMask) {
    quiet();
    // +CCED=1,8 reports +CSQ at once and again on each signal change, until +CCED=2 stops it.
    EXPECT_EQ(send("AT+WIND=63;+CCED=1,8\r"), "\r\nOK\r\n\r\n+CSQ: 20,99\r\n");
    modem().setSignal(12);
    EXPECT_EQ(wait(10), "\r\n+CSQ: 12,99\r\n");
    EXPECT_EQ(send("AT+CCED=2\r"), "\r\nOK\r\n");
    modem().setSignal(25);
    EXPECT_EQ(wait(10), "");
    // A restart announces the SIM and readiness under the mask.
    EXPECT_EQ(send("AT+CFUN=0;+CREG?\r"), "\r\n+CREG: 0,0\r\n\r\nOK\r\n");
    // After CFUN=1, +WIND: 1 and 3 arrive within 500 ms and +WIND: 4 within the next 3000 ms.
    EXPECT_EQ(send("AT+CFUN=1\r", 100), "\r\nOK\r\n");
    EXPECT_EQ(wait(500), "\r\n+WIND: 1\r\n\r\n+WIND: 3\r\n");
    EXPECT_EQ(wait(3000), "\r\n+WIND: 4\r\n");
}

}  // namespace
}  // namespace dm::sim

#include "ModemFixture.h"

namespace dm::sim {
namespace {

using Device = ModemFixture;

TEST_F(Device, ClockRunsFromTheTimeItWasSetTo) {
    quiet();
    EXPECT_EQ(send("AT+CCLK?\r"), "\r\n+CCLK: \"26/01/01,12:00:00\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CCLK=\"27/02/28,23:59:30\"\r"), "\r\nOK\r\n");
    wait(29900);
    EXPECT_EQ(send("AT+CCLK?\r"), "\r\n+CCLK: \"27/03/01,00:00:00\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CCLK=\"27/03/01,08:00:00+04\"\r"), "\r\nOK\r\n");
    for (const char* bad : {"AT+CCLK=\"27/02/30,10:00:00\"\r", "AT+CCLK=\"27/02/28 10:00:00\"\r",
                            "AT+CCLK=27/02/28,10:00:00\r", "AT+CCLK=\"27/02/28,24:00:00\"\r"}) {
        EXPECT_EQ(send(bad), "\r\n+CME ERROR: 3\r\n") << bad;
    }
    EXPECT_EQ(send("AT+CCLK?;+CBC\r"), "\r\n+CCLK: \"27/03/01,08:00:00\"\r\n\r\n+CBC: 0,100\r\n\r\nOK\r\n");
}

// A modem met with its radio off that takes 4 s to restart once it is switched on.
class Restart : public ModemFixture {
  protected:
    static ModemSetup restarting() {
        ModemSetup s = pinSetup();
        s.device.restartMs = 4000;
        s.device.radio = 0;
        return s;
    }
    Restart() : ModemFixture(restarting()) {}
};

TEST_F(Restart, SimAndNetworkCommandsAreBusyWhileTheChipsetRestarts) {
    quiet();
    EXPECT_EQ(send("AT+CFUN?;+CREG?\r"), "\r\n+CFUN: 0\r\n\r\n+CREG: 0,0\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CFUN=1\r", 300), "\r\nOK\r\n");
    // Its own commands are answered; the SIM, messages, phonebook, calls and network wait.
    EXPECT_EQ(send("ATE0;+CMEE=1;+CGMI\r"), "ATE0;+CMEE=1;+CGMI\r\r\nWAVECOM MODEM\r\n\r\nOK\r\n");
    for (const char* busy :
         {"AT+CPIN?\r", "AT+CMGL=4\r", "AT+CPBR=1\r", "ATD0612;\r", "AT+CREG?\r", "AT+CMEE=1;+CPIN?\r"})
        EXPECT_EQ(send(busy), "\r\n+CME ERROR: 515\r\n") << busy;
    EXPECT_EQ(send("AT+CMEE=0;+COPS?\r", 3500), "\r\nERROR\r\n");
    EXPECT_EQ(send("AT+CMEE=1;+CPIN?\r"), "\r\n+CPIN: SIM PIN\r\n");
    EXPECT_EQ(send("AT+CPIN=1234\r", 2000), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CREG?\r"), "\r\n+CREG: 0,1\r\n\r\nOK\r\n");

    // Plugged in again it powers up and restarts the same way.
    modem().unplug();
    modem().plug();
    EXPECT_EQ(send("ATE0;+CMEE=1;+CPIN?\r", 4000), "ATE0;+CMEE=1;+CPIN?\r\r\n+CME ERROR: 515\r\n");
    EXPECT_EQ(send("AT+CPIN?\r"), "\r\n+CPIN: SIM PIN\r\n");
}

TEST(RestartOff, WithoutABusyPeriodTheSimAnswersRightAfterTheRestart) {
    ModemSetup s = defaultSetup();
    s.device.radio = 0;
    VirtualClock clock;
    ModemLine line(clock, s);
    line.received("ATE0;+CFUN=1\r", QStringLiteral("115200,N,8,1"));
    clock.advance(300);
    line.received("AT+CPIN?\r", QStringLiteral("115200,N,8,1"));
    clock.advance(100);
    // The restart brings the stored profile back: echo is on again.
    EXPECT_EQ(line.take(clock.msecs()), "ATE0;+CFUN=1\r\r\nOK\r\nAT+CPIN?\r\r\n+CPIN: READY\r\n");
}

}  // namespace
}  // namespace dm::sim

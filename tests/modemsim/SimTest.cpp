/*
 * Runs the SIM lock rules against a modem built from pinSetup, whose PIN is 1234 and PUK 12345678
 * as the replies show. The tests cover PIN entry and later registration, PIN and PUK try counters,
 * PUK setting a new PIN that survives a replug, enabling and changing the PIN, and PIN2 for the
 * call meter reset.
 */
#include "ModemFixture.h"

namespace dm::sim {
namespace {

class Sim : public ModemFixture {
  protected:
    Sim() : ModemFixture(pinSetup()) {}
};

TEST_F(Sim, PinUnlocksAndRegistersLater) {
    quiet();
    EXPECT_EQ(send("AT+CPIN?\r"), "\r\n+CPIN: SIM PIN\r\n");
    // While the PIN is pending, SMS commands answer 311 and phonebook commands answer 11.
    EXPECT_EQ(send("AT+CMGL=4\r"), "\r\n+CMS ERROR: 311\r\n");
    EXPECT_EQ(send("AT+CPBR=1,5\r"), "\r\n+CME ERROR: 11\r\n");
    EXPECT_EQ(send("AT+CPIN=1234\r"), "\r\nOK\r\n");
    // Registration shows 2 straight after unlocking and 1 after two seconds.
    EXPECT_EQ(send("AT+CPIN?;+CREG?\r"), "\r\n+CPIN: READY\r\n\r\n+CREG: 0,2\r\n\r\nOK\r\n");
    wait(2000);
    EXPECT_EQ(send("AT+CREG?\r"), "\r\n+CREG: 0,1\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPIN=1234\r"), "\r\n+CME ERROR: 3\r\n");
}

TEST_F(Sim, ThreeWrongPinsBlockToPukAndTenWrongPuksKillTheSim) {
    quiet();
    EXPECT_EQ(send("AT+CPIN=1111\r"), "\r\n+CME ERROR: 16\r\n");
    EXPECT_EQ(send("AT+CPIN=2222\r"), "\r\n+CME ERROR: 16\r\n");
    // Two wrong PINs leave one PIN try.
    EXPECT_EQ(send("AT+CPINC?\r"), "\r\n+CPINC: 1,3,10,10\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPIN=3333\r"), "\r\n+CME ERROR: 12\r\n");
    EXPECT_EQ(send("AT+CPIN?\r"), "\r\n+CPIN: SIM PUK\r\n");
    EXPECT_EQ(send("AT+CPIN=1234\r"), "\r\n+CME ERROR: 12\r\n");
    // Nine wrong PUKs answer 16 and the tenth answers 13, after which even the right PUK is
    // refused.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(send("AT+CPIN=00000000,4321\r"), "\r\n+CME ERROR: 16\r\n") << i;
    EXPECT_EQ(send("AT+CPIN=00000000,4321\r"), "\r\n+CME ERROR: 13\r\n");
    EXPECT_EQ(send("AT+CPIN?\r"), "\r\n+CME ERROR: 13\r\n");
    EXPECT_EQ(send("AT+CPIN=12345678,4321\r"), "\r\n+CME ERROR: 13\r\n");
}

TEST_F(Sim, PukSetsANewPin) {
    quiet();
    for (const char* pin : {"AT+CPIN=1111\r", "AT+CPIN=1111\r", "AT+CPIN=1111\r"}) send(pin);
    EXPECT_EQ(send("AT+CPIN=12345678,4321\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPIN?\r"), "\r\n+CPIN: READY\r\n");
    modem().unplug();
    // A replug keeps the PIN set by the PUK but restores echo and plain ERROR replies.
    modem().plug();
    EXPECT_EQ(send("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPIN=1234\r"), "\r\nERROR\r\n");  // CMEE is not stored, the old PIN is gone
    EXPECT_EQ(send("AT+CPIN=4321\r"), "\r\nOK\r\n");
}

TEST_F(Sim, PinRequestAndChangeNeedTheRightPin) {
    quiet();
    EXPECT_EQ(send("AT+CLCK=\"SC\",2\r"), "\r\n+CME ERROR: 11\r\n");
    send("AT+CPIN=1234\r");
    EXPECT_EQ(send("AT+CLCK?\r"),
              "\r\n+CLCK: (\"PS\",0),(\"SC\",1),(\"FD\",0),(\"PN\",0),(\"PU\",0),(\"PP\",0),(\"PC\",0)\r\n\r\nOK\r\n");
    // Disabling with a wrong PIN costs error 16 and changes nothing.
    EXPECT_EQ(send("AT+CLCK=\"SC\",0,9999\r"), "\r\n+CME ERROR: 16\r\n");
    EXPECT_EQ(send("AT+CPWD=\"SC\",1234,5678\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CLCK=\"SC\",0,5678\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CLCK=\"SC\",2\r"), "\r\n+CLCK: 0\r\n\r\nOK\r\n");
    // A disabled PIN cannot be changed.
    EXPECT_EQ(send("AT+CPWD=\"SC\",5678,1111\r"), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("AT+CLCK=\"SC\",1,5678\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CLCK=\"SC\",2\r"), "\r\n+CLCK: 1\r\n\r\nOK\r\n");
}

TEST_F(Sim, CallMeterResetNeedsPin2) {
    quiet();
    send("AT+CPIN=1234\r");
    EXPECT_EQ(send("AT+CACM?\r"), "\r\n+CACM: \"000000\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CACM=0000;+CACM?\r"), "\r\n+CME ERROR: 16\r\n");
    // When a command in a line fails, the rest of the line is skipped, so the refused reset prints
    // no +CACM.
    EXPECT_EQ(send("AT+CACM=1111;+CACM?\r"), "\r\n+CACM: \"000000\"\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace dm::sim

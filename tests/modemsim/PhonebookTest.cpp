/*
 * Drives the simulated modem's phonebook commands through ModemFixture and compares each reply
 * byte for byte. It covers selecting a phonebook, reading, writing, finding, deleting and the +CME
 * error for each bad input, then checks the stored result through stateJson. Commands run in order
 * against one modem, so each reply depends on the writes before it.
 */
#include "ModemFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace dm::sim {
namespace {

using Phonebook = ModemFixture;

TEST_F(Phonebook, ReadsWritesFindsAndDeletes) {
    quiet();
    // An empty index in +CPBW takes the first free slot, 4, after the three default entries. Entry
    // 7 is written, found missing after deletion, and every over-long, malformed or out-of-range
    // write is refused. MC accepts no writes, and +WDCP clears MC but refuses SM.
    expectAnswers({
        {"AT+CPBS?\r", "\r\n+CPBS: \"SM\",3,250\r\n\r\nOK\r\n"},
        {"AT+CPBR=1,3\r",
         "\r\n+CPBR: 1,\"+33612345678\",145,\"Alice\"\r\n+CPBR: 2,\"0612345679\",129,\"Bob\"\r\n"
         "+CPBR: 3,\"+4915112345678\",145,\"Carol Office\"\r\n\r\nOK\r\n"},
        {"AT+CPBR=4,9\r", "\r\nOK\r\n"},
        {"AT+CPBR=0\r", "\r\n+CME ERROR: 21\r\n"},
        {"AT+CPBR=251\r", "\r\n+CME ERROR: 21\r\n"},
        {"AT+CPBW=,\"+4930123\",145,\"Dora, Jr\"\r", "\r\nOK\r\n"},
        {"AT+CPBR=4\r", "\r\n+CPBR: 4,\"+4930123\",145,\"Dora, Jr\"\r\n\r\nOK\r\n"},
        {"AT+CPBW=7,\"0123\",129,\"Eve\"\r", "\r\nOK\r\n"},
        {"AT+CPBF=\"car\"\r", "\r\n+CPBF: 3,\"+4915112345678\",145,\"Carol Office\"\r\n\r\nOK\r\n"},
        {"AT+CPBF=\"Zed\"\r", "\r\n+CME ERROR: 22\r\n"},
        {"AT+CPBW=7\r", "\r\nOK\r\n"},
        {"AT+CPBR=7\r", "\r\nOK\r\n"},
        {"AT+CPBW=1,\"012345678901234567890\",129,\"Long\"\r", "\r\n+CME ERROR: 26\r\n"},
        {"AT+CPBW=1,\"0123\",129,\"A name far too long\"\r", "\r\n+CME ERROR: 24\r\n"},
        {"AT+CPBW=1,\"01+23\",129,\"Bad\"\r", "\r\n+CME ERROR: 27\r\n"},
        {"AT+CPBW=300,\"0123\",129,\"Out\"\r", "\r\n+CME ERROR: 21\r\n"},
        {"AT+CPBS=\"XX\"\r", "\r\n+CME ERROR: 4\r\n"},
        {"AT+CPBS=\"MC\";+CPBR=1,10\r", "\r\n+CPBR: 1,\"0612345679\",129,\"\"\r\n\r\nOK\r\n"},
        {"AT+CPBW=2,\"0123\",129,\"Call\"\r", "\r\n+CME ERROR: 3\r\n"},
        {"AT+WDCP=\"MC\";+CPBR=1,10\r", "\r\nOK\r\n"},
        {"AT+WDCP=\"SM\"\r", "\r\n+CME ERROR: 3\r\n"},
    });
    // SM ends with entries 1 to 3 plus Dora at 4: Eve at 7 was deleted and every other write
    // failed.
    const QJsonArray sm =
        modem().stateJson()["sim"].toObject()["phonebooks"].toObject()["SM"].toObject()["entries"].toArray();
    EXPECT_EQ(sm.size(), 4);
}

TEST_F(Phonebook, FixedDiallingAndOwnNumbersAreListedAndReadable) {
    quiet();
    EXPECT_EQ(send("AT+CPBS=?\r"), "\r\n+CPBS: (\"SM\",\"LD\",\"MC\",\"RC\",\"FD\",\"ON\")\r\n\r\nOK\r\n");
    // FD reports one used slot of 10 and, like MC, refuses writes and clearing with error 3.
    EXPECT_EQ(send("AT+CPBS=\"FD\";+CPBS?;+CPBR=1,10\r"),
              "\r\n+CPBS: \"FD\",1,10\r\n\r\n+CPBR: 1,\"+33612345678\",145,\"Alice\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPBW=2,\"0123\",129,\"Eve\"\r"), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("AT+WDCP=\"FD\"\r"), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("AT+CPBS=\"ON\";+CPBR=1,2\r"), "\r\n+CPBR: 1,\"+33600000001\",145,\"Own number\"\r\n\r\nOK\r\n");
}

TEST_F(Phonebook, FullPhonebookRefusesANewEntry) {
    ModemSetup s = defaultSetup();
    // Shrinking SM to three slots leaves no room beside the three default entries, so an indexless
    // write gets error 20.
    s.sim.phonebooks[QStringLiteral("SM")].size = 3;
    ModemLine small(clock, s);
    small.received("ATE0;+CMEE=1;+CPBW=,\"0123\",129,\"New\"\r", "115200,N,8,1");
    clock.advance(100);
    // Echo is still on when the line arrives, so the whole command line is echoed before ATE0
    // takes effect; the 100 ms advance lets the reply be produced before take.
    EXPECT_EQ(small.take(clock.msecs()), "ATE0;+CMEE=1;+CPBW=,\"0123\",129,\"New\"\r\r\n+CME ERROR: 20\r\n");
}

TEST_F(Phonebook, UcsTwoCharacterSetCarriesNamesAsHex) {
    quiet();
    // In UCS2 each UTF-16 unit is four hex digits, so "Alice" becomes 0041 006C 0069 0063 0065.
    // The written 004A 00F6 reads back in GSM as J followed by byte 0xF6.
    EXPECT_EQ(send("AT+CSCS=\"UCS2\";+CPBR=1\r"),
              "\r\n+CPBR: 1,\"+33612345678\",145,\"0041006C006900630065\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CPBW=9,\"0123\",129,\"004A00F6\"\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CSCS=\"GSM\";+CPBR=9\r"), "\r\n+CPBR: 9,\"0123\",129,\"J\xF6\"\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace dm::sim

/*
 * Tests parseScenario, which turns JSON text into a ModemSetup or returns nothing and fills the
 * error text. The tests check the parsed fields, and in one case run a ModemLine on a VirtualClock
 * with the setup to show the modem answers from it.
 */
#include "ModemFixture.h"

namespace dm::sim {
namespace {

TEST(Scenario, FileDescribesSimPhonebooksMessagesAndNetwork) {
    QString error;
    const auto setup = parseScenario(R"({
        "baud": 9600,
        "sim": {"pinRequest": true, "pin": "4321", "smsSize": 5,
                "messages": [{"status": "REC UNREAD", "from": "+33611", "text": "Hi"},
                             {"index": 4, "status": "STO UNSENT", "to": "0612", "text": "Draft"}],
                "phonebooks": {"SM": {"size": 20, "nameLength": 10,
                                      "entries": [{"index": 5, "number": "+4930", "name": "Dora"}]},
                               "RC": {"size": 5, "entries": [{"index": 2, "number": "0612"}]}}},
        "network": {"registration": 5, "signal": 7,
                    "operators": [{"numeric": "26201", "long": "Telekom.de", "short": "TDG"}],
                    "operator": "26201"}})",
                                     &error);
    ASSERT_TRUE(setup) << error.toStdString();
    EXPECT_EQ(setup->profile.ipr, 9600);
    // The message without an index takes the first free slot, 1; the other keeps its given index
    // 4.
    EXPECT_EQ(setup->sim.sms.keys(), (QList<int>{1, 4}));
    // "STO UNSENT" is stored as status 2.
    EXPECT_EQ(setup->sim.sms[4].status, 2);
    EXPECT_EQ(setup->sim.phonebooks[QStringLiteral("SM")].entries[5].name, QStringLiteral("Dora"));
    EXPECT_EQ(setup->sim.phonebooks[QStringLiteral("SM")].nameLength, 10);

    VirtualClock clock;
    ModemLine line(clock, *setup);
    line.received("ATE0;+CMEE=1;+CPIN=4321\r", "9600,N,8,1");
    // 3000 ms passes after the PIN so that +COPS? already names the scenario's operator.
    clock.advance(3000);
    line.received("AT+COPS?;+CSQ;+CPBR=?\r", "9600,N,8,1");
    clock.advance(100);
    // +CPBR=? reports slots 1 to 20, number length 20 and the scenario's name length 10.
    EXPECT_EQ(line.take(clock.msecs()),
              "ATE0;+CMEE=1;+CPIN=4321\r\r\nOK\r\n\r\n+COPS: 0,0,\"Telekom.de\"\r\n\r\n+CSQ: 7,99\r\n"
              "\r\n+CPBR: (1-20),20,10\r\n\r\nOK\r\n");
    // A call register filled by the scenario is read like the SIM phonebook.
    line.received("AT+CPBS=\"RC\";+CPBR=?;+CPBR=1,5\r", "9600,N,8,1");
    clock.advance(100);
    // RC sets no name length, so it reports 14.
    EXPECT_EQ(line.take(clock.msecs()), "\r\n+CPBR: (1-5),20,14\r\n\r\n+CPBR: 2,\"0612\",129,\"\"\r\n\r\nOK\r\n");
}

TEST(Scenario, DeviceAndNetworkServices) {
    QString error;
    const auto setup = parseScenario(R"({
        "restartMs": 5000, "radio": 0, "firmware": "old", "battery": 40,
        "network": {"noAnswerMs": 30000, "noAnswerResult": "NO CARRIER",
                    "ussd": [{"code": "*101#", "answer": "Bonus 5 EUR", "dcs": 72}]}})",
                                     &error);
    ASSERT_TRUE(setup) << error.toStdString();
    EXPECT_EQ(setup->device.restartMs, 5000);
    EXPECT_EQ(setup->device.radio, 0);
    EXPECT_TRUE(setup->device.oldFirmware);
    EXPECT_EQ(setup->device.battery, 40);
    EXPECT_EQ(setup->network.noAnswerMs, 30000);
    EXPECT_EQ(setup->network.noAnswerResult, "NO CARRIER");
    EXPECT_EQ(setup->network.ussd.keys(), QStringList{QStringLiteral("*101#")});
    EXPECT_EQ(setup->network.ussd[QStringLiteral("*101#")].dcs, 72);
    // An empty object still parses, and firmware counts as old only when "firmware" is "old".
    EXPECT_FALSE(parseScenario("{}", &error)->device.oldFirmware);
}

TEST(Scenario, InvalidFilesAreRefusedWithAReason) {
    // Truncated JSON, an unknown message status, an unknown phonebook name, non-hex PDU text, an
    // unknown firmware value and an unaccepted no-answer result.
    for (const char* bad : {"{", R"({"sim": {"messages": [{"status": "LOST"}]}})",
                            R"({"sim": {"phonebooks": {"XX": {}}}})", R"({"sim": {"messages": [{"pdu": "ZZ"}]}})",
                            R"({"firmware": "beta"})", R"({"network": {"noAnswerResult": "BUSY"}})"}) {
        QString error;
        EXPECT_FALSE(parseScenario(bad, &error)) << bad;
        // Each refusal must also give a reason.
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

}  // namespace
}  // namespace dm::sim

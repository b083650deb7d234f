#include "ModemFixture.h"

#include <QJsonArray>

namespace dm::sim {
namespace {

using Sms = ModemFixture;

// "Hello" to +33600000001 as a client builds it, with the service centre in front.
const QByteArray kSubmit = "07913386094000F011000B913306000000F10000FF05C8329BFD06";

TEST_F(Sms, SendTakesThePduAfterThePromptAndAnswersWithAReference) {
    quiet();
    EXPECT_EQ(send("AT+CMGS=19\r"), "\r\n> ");
    EXPECT_EQ(send(kSubmit), "");
    EXPECT_EQ(send("\x1A", 100), "");
    EXPECT_EQ(wait(2000), "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    const QJsonArray sent = modem().stateJson()["sent"].toArray();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toObject()["number"].toString(), "+33600000001");
    EXPECT_EQ(sent[0].toObject()["text"].toString(), "Hello");
}

}  // namespace
}  // namespace dm::sim

/*
 * Tests SMS handling on the simulated modem: the "> " prompt of +CMGS and +CMGW, PDU and text
 * modes, listing, reading and deleting, storage limits, and send failures set through modem().
 * Also covered are messages arriving through deliverSms and how their unsolicited codes wait for
 * an open prompt. stateJson shows what was sent and stored.
 */
#include "ModemFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace dm::sim {
namespace {

using Sms = ModemFixture;

// "Hello" to +33600000001 as a client builds it, with the service centre in front.
const QByteArray kSubmit = "07913386094000F011000B913306000000F10000FF05C8329BFD06";

TEST_F(Sms, SendTakesThePduAfterThePromptAndAnswersWithAReference) {
    quiet();
    // kSubmit is 27 octets, of which the service centre takes 8, so the stated length is 19.
    EXPECT_EQ(send("AT+CMGS=19\r"), "\r\n> ");
    EXPECT_EQ(send(kSubmit), "");
    EXPECT_EQ(send("\x1A", 100), "");
    // The result only comes after more than 100 ms, so it shows up in the later wait.
    EXPECT_EQ(wait(2000), "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    const QJsonArray sent = modem().stateJson()["sent"].toArray();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toObject()["number"].toString(), "+33600000001");
    EXPECT_EQ(sent[0].toObject()["text"].toString(), "Hello");
}

}  // namespace
}  // namespace dm::sim

namespace dm::sim {
namespace {

TEST_F(Sms, ListsReadsAndDeletesInPduMode) {
    quiet();
    const QByteArray listing = send("AT+CMGL=4\r");
    // PDU-mode listing gives index, numeric status, an empty name and the length: message 1 is
    // read and 2 unread.
    EXPECT_TRUE(listing.startsWith("\r\n+CMGL: 1,1,,"));
    EXPECT_TRUE(listing.contains("\r\n+CMGL: 2,0,,"));
    EXPECT_TRUE(listing.endsWith("\r\n\r\nOK\r\n"));
    // Listing marked the unread message read.
    EXPECT_TRUE(send("AT+CMGR=2\r").startsWith("\r\n+CMGR: 1,,"));
    EXPECT_EQ(send("AT+CMGD=2\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CMGR=2\r"), "\r\n+CMS ERROR: 321\r\n");
    // Deleting an empty slot answers OK, while 31 lies past the 30-slot storage and answers 321.
    EXPECT_EQ(send("AT+CMGD=2\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CMGD=31\r"), "\r\n+CMS ERROR: 321\r\n");
    EXPECT_EQ(send("AT+CPMS?\r"), "\r\n+CPMS: \"SM\",1,30,\"SM\",1,30,\"SM\",1,30\r\n\r\nOK\r\n");
}

TEST_F(Sms, TextModeShowsWordsNumbersAndText) {
    quiet();
    EXPECT_EQ(
        send("AT+CMGF=1;+CMGR=1\r"),
        "\r\n+CMGR: \"REC READ\",\"+33612345678\",,\"26/01/01,12:00:00+04\"\r\nMeeting moved to 3pm\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CMGW=\"0611\"\r"), "\r\n> ");
    EXPECT_EQ(send("Draft\x1A"), "\r\n+CMGW: 3\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+CMGL=\"STO UNSENT\"\r"), "\r\n+CMGL: 3,\"STO UNSENT\",\"0611\",\r\nDraft\r\n\r\nOK\r\n");
    // Text mode refuses the numeric status 4 with 305.
    EXPECT_EQ(send("AT+CMGL=4\r"), "\r\n+CMS ERROR: 305\r\n");
}

TEST_F(Sms, PromptInputErrors) {
    quiet();
    struct Case {
        QByteArray command, input, reply;
    } cases[] = {
        {"AT+CMGS=18\r", kSubmit + "\x1A", "\r\n+CMS ERROR: 304\r\n"},  // length disagrees
        {"AT+CMGS=19\r", "ZZ\x1A", "\r\n+CMS ERROR: 304\r\n"},          // not hexadecimal
        {"AT+CMGS=19\r", kSubmit + "\x1B", "\r\nOK\r\n"},               // ESC gives up, nothing sent
        {"AT+CMGW=19\r", kSubmit + "\x1A", "\r\n+CMGW: 3\r\n\r\nOK\r\n"},
    };
    // Each case first needs the prompt; its input then answers 304 for a wrong length or bad hex,
    // OK for ESC, or stores at 3.
    for (const Case& c : cases) {
        EXPECT_EQ(send(c.command), "\r\n> ") << c.command.constData();
        EXPECT_EQ(send(c.input, 2000), c.reply) << c.input.constData();
    }
    EXPECT_EQ(send("AT+CMGS=0\r"), "\r\n+CMS ERROR: 304\r\n");
    // No case in this test reached the network.
    EXPECT_TRUE(modem().stateJson()["sent"].toArray().isEmpty());
}

TEST_F(Sms, FullStorageRefusesWritesAndArrivals) {
    ModemSetup s = defaultSetup();
    // Two slots are already full with the default messages, so the write is refused before any
    // prompt and an arrival is given no index.
    s.sim.smsSize = 2;
    ModemLine full(clock, s);
    full.received("ATE0;+CMEE=1\r", "115200,N,8,1");
    full.received("AT+CMGW=19\r", "115200,N,8,1");
    clock.advance(100);
    EXPECT_EQ(full.take(clock.msecs()), "ATE0;+CMEE=1\r\r\nOK\r\n\r\n+CMS ERROR: 322\r\n");
    EXPECT_TRUE(full.modem().deliverSms(QStringLiteral("+331"), QStringLiteral("lost")).isEmpty());
}

TEST_F(Sms, NetworkRefusalAndNoNetworkFailTheSend) {
    quiet();
    // failSends makes the send fail with the given code, and registration 0 makes it fail with
    // 331.
    modem().failSends(500);
    send("AT+CMGS=19\r");
    EXPECT_EQ(send(kSubmit + "\x1A", 2000), "\r\n+CMS ERROR: 500\r\n");
    modem().setRegistration(0);
    send("AT+CMGS=19\r");
    EXPECT_EQ(send(kSubmit + "\x1A", 2000), "\r\n+CMS ERROR: 331\r\n");
}

TEST_F(Sms, ArrivingMessagesAreStoredAndAnnounced) {
    quiet();
    // deliverSms returns the slots it used; 3 is the first after the two default messages.
    EXPECT_EQ(modem().deliverSms(QStringLiteral("+33699"), QStringLiteral("Hi")), QList<int>{3});
    EXPECT_EQ(wait(10), "\r\n+CMTI: \"SM\",3\r\n");
    // A long text arrives in parts with one concatenation reference.
    const QList<int> parts = modem().deliverSms(QStringLiteral("+33699"), QString(200, u'x'));
    // 200 characters exceed one part's 160, so two slots are used.
    EXPECT_EQ(parts, (QList<int>{4, 5}));
    EXPECT_EQ(wait(10), "\r\n+CMTI: \"SM\",4\r\n\r\n+CMTI: \"SM\",5\r\n");
    const QJsonArray messages = modem().stateJson()["sim"].toObject()["messages"].toArray();
    EXPECT_EQ(messages[3].toObject()["concat"].toArray()[1].toInt(), 2);
    EXPECT_EQ(messages[3].toObject()["text"].toString().size() + messages[4].toObject()["text"].toString().size(), 200);
    // With +CNMI mt=2 the message goes straight to the terminal.
    EXPECT_EQ(send("AT+CNMI=2,2,0,0,0\r"), "\r\nOK\r\n");
    modem().deliverSms(QStringLiteral("+33699"), QStringLiteral("Hi"));
    // With mt=2 the message is shown as +CMT instead of being announced by index.
    EXPECT_TRUE(wait(10).startsWith("\r\n+CMT: ,"));
}

TEST_F(Sms, UnsolicitedCodesWaitForThePromptToClose) {
    quiet();
    EXPECT_EQ(send("AT+CMGS=19\r"), "\r\n> ");
    modem().deliverSms(QStringLiteral("+33699"), QStringLiteral("Hi"));
    EXPECT_EQ(wait(10), "");
    // The +CMTI held back during the prompt follows the +CMGS result.
    EXPECT_EQ(send(kSubmit + "\x1A", 2000), "\r\n+CMGS: 1\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n");
}

}  // namespace
}  // namespace dm::sim

#include "ServicesFixture.h"
#include "gsm/ModemSMS.h"
#include "modemsim/Control.h"
#include "platform/IniFile.h"
#include "store/ProgramIni.h"

namespace dm::test {
namespace {

using ServicesWindowTest = ServicesFixture;

TEST_F(ServicesWindowTest, BalanceAnswersIn7BitTextAndInUcs2AndTheCodesAreRemembered) {
    startServices();
    typeAndSend(QStringLiteral("*100#"));
    // The SIM's identity first, for the codes it keeps.
    EXPECT_EQ(heardSince(), QList<QByteArray>({"AT+CIMI", "AT+CUSD=1,\"*100#\",15"}));
    EXPECT_EQ(window->lblState->text(), text("STA_SERVICES_WAITING"));
    EXPECT_TRUE(window->tmrAnswer.isActive());
    pumpEvents();
    EXPECT_EQ(answer(), QStringLiteral("Your balance is 12.50 EUR"));
    EXPECT_FALSE(window->tmrAnswer.isActive());
    typeAndSend(QStringLiteral("*101#"));
    pumpEvents();
    EXPECT_EQ(answer(), QString::fromUtf8("余额 5 元"));
    // Kept for this SIM, newest first, and offered again when the window opens next time.
    window->close();
    find<QToolButton>("cmdServices")->click();
    QStringList offered;
    for (int i = 0; i < window->cboCode->count(); ++i) offered << window->cboCode->itemText(i);
    EXPECT_EQ(offered, QStringList({QStringLiteral("*101#"), QStringLiteral("*100#")}));
    QString stored;
    IniFile(programIniPath(ctx)).read(QStringLiteral("Services"), QStringLiteral("Codes_208011234567890"), {}, stored);
    EXPECT_EQ(stored, QStringLiteral("*101#;*100#"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(ServicesWindowTest, AMenuIsAnsweredInTurnFromTheCodeBox) {
    startServices();
    typeAndSend(QStringLiteral("*111#"));
    pumpEvents();
    EXPECT_EQ(answer(), QStringLiteral("1 Balance\n2 Offers"));
    EXPECT_EQ(window->lblState->text(), text("STA_SERVICES_REPLY"));
    EXPECT_TRUE(Ussd::of(ctx).inMenu());
    // The choice, sent with Enter in the code box.
    typeKeys(window->cboCode->lineEdit(), QStringLiteral("1"));
    pressKey(window->cboCode->lineEdit(), Qt::Key_Return);
    heardSince();
    pumpEvents();
    EXPECT_EQ(answer(), QStringLiteral("Balance 5 EUR"));  // packed 7-bit from the chipset
    EXPECT_FALSE(Ussd::of(ctx).inMenu());
    EXPECT_EQ(window->lblState->text(), QString());
    // A menu choice is no code to offer again.
    EXPECT_EQ(window->cboCode->findText(QStringLiteral("1")), -1);
}

TEST_F(ServicesWindowTest, CancelAndClosingEndTheSession) {
    startServices();
    typeAndSend(QStringLiteral("*111#"));
    pumpEvents();
    heardSince();
    window->cmdCancel->click();
    EXPECT_EQ(heardSince(), QList<QByteArray>{"AT+CUSD=2"});
    EXPECT_EQ(window->lblState->text(), text("STA_SERVICES_CANCELLED"));
    EXPECT_FALSE(Ussd::of(ctx).inMenu());
    EXPECT_TRUE(window->isVisible());
    // The network forgot the menu: the choice is now a code of its own, which it does not know.
    typeAndSend(QStringLiteral("1"));
    pumpEvents();
    EXPECT_EQ(window->lblState->text(), text("STA_SERVICES_NOT_SUPPORTED"));
    // Escape with nothing going on closes; closing in a menu ends it first.
    typeAndSend(QStringLiteral("*111#"));
    pumpEvents();
    heardSince();
    window->close();
    EXPECT_EQ(heardSince(), QList<QByteArray>{"AT+CUSD=2"});
    find<QToolButton>("cmdServices")->click();
    pressKey(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(heardSince().isEmpty());
}

TEST_F(ServicesWindowTest, ANetworkThatDoesNotAnswerIsGivenUpWithAMessage) {
    startServices();
    typeAndSend(QStringLiteral("*130#"));
    pumpEvents();
    window->tmrAnswer_Timer();
    EXPECT_TRUE(window->tmrAnswer.isActive());
    EXPECT_TRUE(shownMessages().isEmpty());
    clock->advance(Ussd::kAnswerSeconds * 1000);
    heardSince();
    window->tmrAnswer_Timer();
    EXPECT_FALSE(window->tmrAnswer.isActive());
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_SERVICE_NO_ANSWER")});
    EXPECT_EQ(heardSince(), QList<QByteArray>{"AT+CUSD=2"});
    EXPECT_FALSE(Ussd::of(ctx).waiting());
}

TEST_F(ServicesWindowTest, CodesAreCheckedBeforeTheyReachTheModem) {
    startServices();
    for (const char* bad : {"*100#\";+CFUN=0", "*1+00#", "balance"}) {
        prompter->clear();
        typeAndSend(QLatin1String(bad));
        EXPECT_EQ(shownMessages(), QStringList{text("MBOX_INVALID_SERVICE_CODE")}) << bad;
    }
    prompter->clear();
    typeAndSend(QString());
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_ENTER_SERVICE_CODE")});
    EXPECT_EQ(heardSince(), QList<QByteArray>{"AT+CIMI"});
}

TEST_F(ServicesWindowTest, TheNetworkSpeakingOpensTheWindowAlsoDuringAListing) {
    startServices();
    ASSERT_FALSE(window->isVisible());
    const int listed = ctx.gclsSMSInbox->NoOfSMS();
    ASSERT_GT(listed, 0);
    // In the middle of the SIM listing's reply: served once the listing is in.
    modem().injectIntoNextReply("+CUSD: 1,\"Reply 1 to accept\nthe offer\",15", 2);
    ModemSMS::of(ctx).Modem_RelistSMS();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(answer(), QStringLiteral("Reply 1 to accept\nthe offer"));
    EXPECT_EQ(window->lblState->text(), text("STA_SERVICES_REPLY"));
    EXPECT_EQ(ctx.gclsSMSInbox->NoOfSMS(), listed);
    // Unasked on an idle line; presentation was switched on while the panel loaded.
    window->close();
    EXPECT_EQ(sim::runControl(modem(), "ussd Top-up received: 10 EUR"), "OK");
    pumpEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(answer(), QStringLiteral("Top-up received: 10 EUR"));
}

TEST_F(ServicesWindowTest, TheDialBoxSendsServiceCodesInsteadOfDialling) {
    startServices();
    panel->ssrPhone->click();
    panel->txtPhoneNo->setText(QStringLiteral("*100#"));
    heardSince();
    panel->lblMakeCall->click();
    EXPECT_TRUE(window->isVisible());
    const QList<QByteArray> sent = heardSince();
    EXPECT_TRUE(sent.contains("AT+CUSD=1,\"*100#\",15"));
    EXPECT_FALSE(std::any_of(sent.begin(), sent.end(), [](const QByteArray& l) { return l.startsWith("ATD"); }));
    pumpEvents();
    EXPECT_EQ(answer(), QStringLiteral("Your balance is 12.50 EUR"));
}

}  // namespace
}  // namespace dm::test

#include "SettingsFixture.h"
#include "platform/SerialComPort.h"
#include "windows/settings/DialupEntries.h"
#include "windows/settings/frmDialupEntry.h"
#include "windows/settings/frmWizard.h"

#include <unistd.h>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace dm::test {
namespace {

class DialupTest : public SettingsFixture {
  protected:
    // The dial-up page of the window.
    frmSetting& dialupPage() {
        start();
        frmSetting& w = open();
        w.selectPage(QStringLiteral("9X"));
        return w;
    }
    // Answers the next connection dialog: the boxes filled as given, then OK.
    void answerDialog(const DialupEntry& e) {
        modal->answer([e](QObject& window) {
            auto& d = static_cast<frmDialupEntry&>(window);
            d.txtName->setText(e.name);
            (e.gprs ? d.optGPRS : d.optGSM)->setChecked(true);
            d.txtNumber->setText(e.number);
            d.cboPDP->setCurrentText(e.pdp);
            d.txtAPN->setText(e.apn);
            d.txtUser->setText(e.user);
            d.txtPassword->setText(e.password);
            d.txtDevice->setText(e.device);
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
    }
    static DialupEntry gprsEntry(const QString& name) {
        DialupEntry e;
        e.name = name;
        e.apn = QStringLiteral("internet");
        e.user = QStringLiteral("web \"user\"");
        e.password = QStringLiteral("s3cret\\pass");
        e.device = QStringLiteral("/dev/null");
        return e;
    }
    static DialupEntry gsmEntry(const QString& name) {
        DialupEntry e;
        e.name = name;
        e.gprs = false;
        e.number = QStringLiteral("+441234567");
        e.device = QStringLiteral("/dev/null");
        return e;
    }
    QString file(const QString& name) const {
        QFile f(QDir(peers()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList listed(const frmSetting& w) const {
        QStringList names;
        for (int i = 0; i < w.cmbDialupList->count(); ++i) names << w.cmbDialupList->itemText(i);
        return names;
    }
    void shipWizardFiles() {
        for (const QFileInfo& f : QDir(QStringLiteral(DM_SOURCE_DIR "/data/wizard")).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), QDir(ctx.programFolder).filePath(f.fileName()));
    }
};

TEST(DialupNames, OnlyNamesThatStayInThePeersFolder) {
    for (const char* name : {"MyISP", "web.gprs", "Orange_GPRS-2", "x"})
        EXPECT_TRUE(isValidConnectionName(QLatin1String(name))) << name;
    for (const char* name : {"", "../evil", "a/b", "..", "a..b", ".hidden", "-opt", "x.chat", "a b", "a\"b", "a\nb",
                             "a\\b", "/etc/passwd"})
        EXPECT_FALSE(isValidConnectionName(QLatin1String(name))) << name;
    for (const char* apn : {"internet", "web.example.com", "m2m-data_1"}) EXPECT_TRUE(isValidApn(QLatin1String(apn)));
    for (const char* apn : {"", "a b", "x\"", "a..b", ".x", "x'"}) EXPECT_FALSE(isValidApn(QLatin1String(apn))) << apn;
}

TEST_F(DialupTest, NoConnectionsLeaveOnlyNewAndTheWizard) {
    frmSetting& w = dialupPage();
    EXPECT_EQ(w.cmbDialupList->count(), 0);
    for (QWidget* off : std::initializer_list<QWidget*>{w.cmdEdit, w.cmdDelete, w.optGSM, w.optGPRS, w.cboPDP})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w.cmdNew->isEnabled());
    EXPECT_TRUE(w.cmdWizard->isEnabled());
    save(w.Toolbar1);
    EXPECT_EQ(shownMessages(), QStringList({text("SETTINGS_APN_CANNOT_SAVE_DIALUP")}));
}

TEST_F(DialupTest, NewConnectionsWrittenAsPeerFileAndChatScript) {
    frmSetting& w = dialupPage();
    answerDialog(gprsEntry(QStringLiteral("Web")));
    w.cmdNew->click();
    EXPECT_EQ(listed(w), QStringList({"Web"}));
    EXPECT_EQ(w.cmbDialupList->currentText(), QStringLiteral("Web"));
    EXPECT_TRUE(w.optGPRS->isChecked());
    EXPECT_EQ(w.txtAPN->text(), QStringLiteral("internet"));
    EXPECT_TRUE(w.cmdEdit->isEnabled());

    const QString chat = QDir(peers()).filePath(QStringLiteral("Web.chat"));
    EXPECT_EQ(file(QStringLiteral("Web")).split(u'\n').mid(1, 3),
              QStringList({"/dev/null", "115200", "connect \"/usr/sbin/chat -v -f '" + chat + "'\""}));
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("user \"web \\\"user\\\"\"\n")));
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("password \"s3cret\\\\pass\"\n")));
    const QStringList script = file(QStringLiteral("Web.chat")).split(u'\n');
    EXPECT_TRUE(script.contains(QStringLiteral("OK 'AT+CGDCONT=1,\"IP\",\"internet\"'")));
    EXPECT_EQ(script.indexOf(QStringLiteral("OK ATD*99***1#")),
              script.indexOf(QStringLiteral("OK 'AT+CGDCONT=1,\"IP\",\"internet\"'")) + 1);
    for (const QString& name : {QStringLiteral("Web"), QStringLiteral("Web.chat")})
        EXPECT_EQ(
            QFileInfo(QDir(peers()).filePath(name)).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            0);
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Web")), QStringLiteral("internet"));
    // Editing a connection others could read leaves it to its owner only.
    QFile::setPermissions(QDir(peers()).filePath(QStringLiteral("Web")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    modal->answer([](QObject& window) {
        auto& d = static_cast<frmDialupEntry&>(window);
        EXPECT_TRUE(d.txtName->isReadOnly());
        EXPECT_EQ(d.txtPassword->text(), QStringLiteral("s3cret\\pass"));
        d.txtPassword->setText(QStringLiteral("new"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    w.cmdEdit->click();
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("password \"new\"\n")));
    EXPECT_FALSE(QFileInfo(QDir(peers()).filePath(QStringLiteral("Web"))).permissions() & QFileDevice::ReadOther);

    // Read back as the edit left it; a GSM connection dials its number.
    const std::optional<DialupEntry> back = DialupEntries(peers()).read(QStringLiteral("Web"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user, QStringLiteral("web \"user\""));
    EXPECT_EQ(back->password, QStringLiteral("new"));
    EXPECT_EQ(back->device, QStringLiteral("/dev/null"));
    EXPECT_TRUE(back->gprs);
    answerDialog(gsmEntry(QStringLiteral("Data")));
    w.cmdNew->click();
    EXPECT_TRUE(file(QStringLiteral("Data.chat")).contains(QStringLiteral("\nOK ATD+441234567\n")));
    EXPECT_FALSE(file(QStringLiteral("Data.chat")).contains(QStringLiteral("CGDCONT")));
    EXPECT_TRUE(w.optGSM->isChecked());
    EXPECT_FALSE(w.txtAPN->isEnabled());
    EXPECT_EQ(listed(w), QStringList({"Data", "Web"}));
}

TEST_F(DialupTest, NamesAndValuesThatCannotBeWrittenSafelyAreRefused) {
    frmSetting& w = dialupPage();
    DialupEntry evil = gprsEntry(QStringLiteral("../evil"));
    DialupEntry badApn = gprsEntry(QStringLiteral("Web"));
    badApn.apn = QStringLiteral("x\"\r\nATD123");
    DialupEntry badNumber = gsmEntry(QStringLiteral("Data"));
    badNumber.number = QStringLiteral("123;ATH");
    for (const DialupEntry& e : {evil, badApn, badNumber}) {
        answerDialog(e);
        w.cmdNew->click();
    }
    EXPECT_EQ(shownMessages(), QStringList({text("FRMDIALUP_INVALID_NAME"), text("FRMDIALUP_INVALID_APN"),
                                            text("FRMDIALUP_INVALID_NUMBER")}));
    EXPECT_TRUE(QDir(peers()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil"))));
    EXPECT_FALSE(DialupEntries(peers()).write(evil));
    EXPECT_FALSE(DialupEntries(peers()).remove(QStringLiteral("../bin/TM4470.ini")));
    EXPECT_TRUE(QFile::exists(programIniPath(ctx)));
}

TEST_F(DialupTest, TheIniFileSaysGsmOrGprs) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        ASSERT_TRUE(DialupEntries(peers()).write(gprsEntry(name)));
    ini().write(QStringLiteral("APN"), QStringLiteral("A"), QStringLiteral("GSM"));
    ini().write(QStringLiteral("APN"), QStringLiteral("C"), QStringLiteral("fast.net"));
    ini().write(QStringLiteral("PDP"), QStringLiteral("C"), QStringLiteral("IPV6"));
    ini().write(QStringLiteral("Dial-up Connection"), QStringLiteral("LastUsed"), QStringLiteral("C,GPRS"));
    frmSetting& w = dialupPage();
    EXPECT_EQ(w.cmbDialupList->currentText(), QStringLiteral("C"));
    EXPECT_TRUE(w.optGPRS->isChecked());
    EXPECT_EQ(w.cboPDP->currentText(), QStringLiteral("IPV6"));
    EXPECT_EQ(w.txtAPN->text(), QStringLiteral("fast.net"));
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
        w.cmbDialupList->setCurrentText(name);
        w.cmbDialupList_Click();
        EXPECT_TRUE(w.optGSM->isChecked()) << name.toStdString();
        EXPECT_TRUE(w.txtAPN->text().isEmpty());
        EXPECT_FALSE(w.txtAPN->isEnabled());
        EXPECT_FALSE(w.cboPDP->isEnabled());
    }
}

TEST_F(DialupTest, DeletingTheLastUsedConnectionClearsItsKeys) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")})
        ASSERT_TRUE(DialupEntries(peers()).write(gprsEntry(name)));
    const QString section = QStringLiteral("Dial-up Connection");
    ini().write(section, QStringLiteral("LastUsed"), QStringLiteral("A,GPRS"));
    ini().write(section, QStringLiteral("PDP"), QStringLiteral("IP"));
    ini().write(section, QStringLiteral("APN"), QStringLiteral("internet"));
    frmSetting& w = dialupPage();

    w.cmbDialupList->setCurrentText(QStringLiteral("B"));
    prompter->answerMessage(Prompter::Cancel);
    w.cmdDelete->click();
    EXPECT_EQ(listed(w), QStringList({"A", "B"}));
    EXPECT_EQ(prompter->shown().value(0).text, text("MSGBOX_Delete_Dial_up_Connection") + QStringLiteral(" B ?"));
    w.cmbDialupList->setCurrentText(QStringLiteral("B"));
    prompter->answerMessage(Prompter::Ok);
    w.cmdDelete->click();
    EXPECT_EQ(listed(w), QStringList({"A"}));
    EXPECT_FALSE(QFile::exists(QDir(peers()).filePath(QStringLiteral("B.chat"))));
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("A,GPRS"));

    w.cmbDialupList->setCurrentText(QStringLiteral("A"));
    prompter->answerMessage(Prompter::Ok);
    w.cmdDelete->click();
    for (const char* key : {"LastUsed", "PDP", "APN"})
        EXPECT_EQ(iniValue(section, QLatin1String(key)), QString()) << key;
    EXPECT_TRUE(QDir(peers()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
}

TEST_F(DialupTest, SavingDefinesTheContextAndRecordsTheConnection) {
    ASSERT_TRUE(DialupEntries(peers()).write(gprsEntry(QStringLiteral("Web"))));
    ASSERT_TRUE(DialupEntries(peers()).write(gsmEntry(QStringLiteral("Data"))));
    frmSetting& w = dialupPage();
    w.cmbDialupList->setCurrentText(QStringLiteral("Web"));
    w.optGPRS->click();
    w.cboPDP->setCurrentText(QStringLiteral("IP"));
    w.txtAPN->setText(QStringLiteral("fast.net"));
    heardSince();
    save(w.Toolbar1);
    EXPECT_EQ(heardSince(), QList<QByteArray>({"at+cgdcont=1,\"IP\",\"fast.net\""}));
    EXPECT_EQ(modem().network().pdpContexts.value(1), QByteArray("\"IP\",\"fast.net\""));
    const QString section = QStringLiteral("Dial-up Connection");
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("Web,GPRS"));
    EXPECT_EQ(iniValue(section, QStringLiteral("APN")), QStringLiteral("fast.net"));
    EXPECT_EQ(iniValue(section, QStringLiteral("PDP")), QStringLiteral("IP"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Web")), QStringLiteral("fast.net"));
    EXPECT_EQ(iniValue(QStringLiteral("Configure"), QStringLiteral("Done")), QStringLiteral("1"));
    EXPECT_EQ(iniValue(QStringLiteral("Dialup"), QStringLiteral("Default")), QStringLiteral("Web"));
    EXPECT_TRUE(file(QStringLiteral("Web.chat")).contains(QStringLiteral("\"fast.net\"")));
    EXPECT_EQ(shownMessages(), QStringList({text("MSGBOX_Settings_Saved")}));

    // What would end the command goes before the APN is checked; a blank is refused.
    prompter->clear();
    w.txtAPN->setText(QStringLiteral("a\"\r\nATH"));
    save(w.Toolbar1);
    EXPECT_EQ(heardSince(), QList<QByteArray>({"at+cgdcont=1,\"IP\",\"aATH\""}));
    w.txtAPN->setText(QStringLiteral("my apn"));
    save(w.Toolbar1);
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList({text("MSGBOX_Settings_Saved"), text("FRMDIALUP_INVALID_APN")}));

    w.cmbDialupList->setCurrentText(QStringLiteral("Data"));
    w.optGSM->click();
    save(w.Toolbar1);
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("Data,GSM"));
    EXPECT_EQ(iniValue(section, QStringLiteral("APN")), QStringLiteral("GSM"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Data")), QStringLiteral("GSM"));
}

TEST_F(DialupTest, WizardCreatesTheProvidersConnection) {
    shipWizardFiles();
    QFile noCount(QDir(ctx.programFolder).filePath(QStringLiteral("Bare.txt")));
    ASSERT_TRUE(noCount.open(QIODevice::WriteOnly));
    noCount.write("[Bare]\n1=persist\n");
    noCount.close();
    IniFile wizard(QDir(ctx.programFolder).filePath(QStringLiteral("Wizard.ini")));
    wizard.write(QStringLiteral("Provider"), QStringLiteral("Count"), QStringLiteral("4"));
    wizard.write(QStringLiteral("Provider"), QStringLiteral("4"), QStringLiteral("Bare"));
    wizard.write(QStringLiteral("APN"), QStringLiteral("Bare"), QStringLiteral("bare"));
    frmSetting& w = dialupPage();

    modal->answer([this](QObject& window) {
        auto& wiz = static_cast<frmWizard&>(window);
        QStringList providers;
        for (int i = 0; i < wiz.cmbDialupList->count(); ++i) providers << wiz.cmbDialupList->itemText(i);
        EXPECT_EQ(providers, QStringList({"Generic-Internet", "Generic-Web", "Generic-IPv6", "Bare"}));
        wiz.cmdCreate->click();
        EXPECT_EQ(shownMessages(), QStringList({text("PLEASE_SELECT_A_SERVICE_PROVIDER")}));
        prompter->clear();
        for (int i : {0, 3}) {
            wiz.cmbDialupList->setCurrentIndex(i);
            wiz.cmdCreate->click();
        }
        return int(ModalHook::Rejected);
    });
    w.cmdWizard->click();
    EXPECT_EQ(prompter->shown().value(0).text, text("MSGBOX_Dial_up_Connection_Created"));
    EXPECT_EQ(prompter->shown().value(0).title, text("MSGBOX_Creat_New_Connection"));
    EXPECT_EQ(listed(w), QStringList({"Bare", "Generic-Internet"}));
    EXPECT_EQ(iniValue(QStringLiteral("PDP"), QStringLiteral("Generic-Internet")), QStringLiteral("IP"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Generic-Internet")), QStringLiteral("internet"));
    EXPECT_EQ(iniValue(QStringLiteral("Configure"), QStringLiteral("Done")), QStringLiteral("1"));
    EXPECT_TRUE(file(QStringLiteral("Generic-Internet")).contains(QStringLiteral("\npersist\n")));
    EXPECT_TRUE(file(QStringLiteral("Generic-Internet.chat")).contains(QStringLiteral("\"IP\",\"internet\"")));
    // Without Count only our own lines: the header, the device, its speed and the dialling.
    EXPECT_EQ(file(QStringLiteral("Bare")).count(u'\n'), 4);
    EXPECT_FALSE(file(QStringLiteral("Bare")).contains(QStringLiteral("persist")));
}

// pppd's own reading of the options: every peer file the dialog and the wizard write must pass
// it. Without /dev/ppp pppd stops after the options with code 4, which still means they passed.
TEST_F(DialupTest, PppdAcceptsEveryPeerFileWritten) {
    const QString pppd = QStandardPaths::findExecutable(QStringLiteral("pppd"), {QStringLiteral("/usr/sbin")});
    if (pppd.isEmpty() || ::geteuid() != 0) GTEST_SKIP() << "pppd reads peer files as root only";
    shipWizardFiles();
    // The modem's device as the system ports give it.
    ctx.ports = std::make_shared<SerialComPortFactory>(QMap<int, QString>{{1, QStringLiteral("/dev/null")}});
    ctx.gintCommPort = 1;
    IniFile wizardIni(QDir(ctx.programFolder).filePath(QStringLiteral("Wizard.ini")));
    QString count;
    wizardIni.read(QStringLiteral("Provider"), QStringLiteral("Count"), QString(), count);
    frmWizard wizard(ctx);
    for (int i = 0; i < count.toInt(); ++i) {
        wizard.cmbDialupList->setCurrentIndex(i);
        wizard.cmdCreate_Click();
    }
    const DialupEntries entries(peers());
    ASSERT_TRUE(entries.write(gprsEntry(QStringLiteral("Web"))));
    ASSERT_TRUE(entries.write(gsmEntry(QStringLiteral("Data"))));
    const QStringList names = entries.names();
    EXPECT_EQ(names.size(), count.toInt() + 2);
    for (const QString& name : names) {
        QProcess p;
        p.start(pppd, {QStringLiteral("file"), entries.peerPath(name), QStringLiteral("dryrun")});
        ASSERT_TRUE(p.waitForFinished(10000)) << name.toStdString();
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 4)
            << name.toStdString() << ": " << p.exitCode() << " " << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("In file"))) << errors.toStdString();
    }
}

}  // namespace
}  // namespace dm::test

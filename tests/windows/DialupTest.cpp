/*
 * Checks the dial-up page of the settings window and the DialupEntries store behind it. A
 * connection is written as a peer file plus a chat script of the same name. The tests cover which
 * connection names, APNs and numbers are accepted, what is recorded in the program's ini file,
 * editing in place, deleting, the provider wizard, peer files that belong to others, writing
 * through a privileged helper, and whether pppd accepts the files. The fixture's folders point the
 * store at test copies of the peers and chat-script folders. The connection dialog and the wizard
 * are answered through the modal hook before the button that opens them is clicked.
 */
#include "SettingsFixture.h"
#include "platform/SerialComPort.h"
#include "windows/settings/DialupEntries.h"
#include "windows/settings/frmDialupEntry.h"
#include "windows/settings/frmWizard.h"

#include <unistd.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "platform/FakeLauncher.h"

namespace dm::test {
namespace {

class DialupTest : public SettingsFixture {
  protected:
    // The dial-up page of the window.
    frmSetting& dialupPage() {
        // start() runs before open(), so the page reads whatever connections and ini keys the test
        // prepared beforehand.
        start();
        frmSetting& w = open();
        w.selectPage(QStringLiteral("9X"));
        return w;
    }
    // Answers the next connection dialog: the boxes filled as given, then OK.
    void answerDialog(const DialupEntry& e) {
        // The entry is captured by value because the callback runs later, when the dialog opens,
        // after the caller's entry may be gone.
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
        // The double quotes in the user name and the backslash in the password check how the peer
        // file escapes its quoted values.
        e.user = QStringLiteral("web \"user\"");
        e.password = QStringLiteral("s3cret\\pass");
        // /dev/null is used as the device so the connection has a path that exists on any test
        // machine.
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
    // A peer file, or with ".chat" the chat script of that name.
    QString file(const QString& name) const {
        // The chat script has the same name as its connection, so the five characters of ".chat"
        // are removed before looking in the chat folder. A missing file reads as an empty string.
        QFile f(name.endsWith(QLatin1String(".chat")) ? QDir(chats()).filePath(name.chopped(5))
                                                      : QDir(peers()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    DialupEntries entries() const { return DialupEntries(folders()); }
    QStringList listed(const frmSetting& w) const {
        QStringList names;
        for (int i = 0; i < w.cmbDialupList->count(); ++i) names << w.cmbDialupList->itemText(i);
        return names;
    }
    void shipWizardFiles() {
        // QFile::copy does not overwrite an existing file, so any file a test has already placed
        // in the program folder is kept.
        for (const QFileInfo& f : QDir(QStringLiteral(DM_SOURCE_DIR "/data/wizard")).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), QDir(ctx.programFolder).filePath(f.fileName()));
    }
};

TEST(DialupNames, OnlyNamesThatStayInThePeersFolder) {
    for (const char* name : {"MyISP", "web.gprs", "Orange_GPRS-2", "x"})
        EXPECT_TRUE(isValidConnectionName(QLatin1String(name))) << name;
    // A name is refused if it contains a path separator, "..", a space, quote, bracket, "=", ";",
    // backslash or newline, or if it starts with a dot or a hyphen.
    for (const char* name : {"", "../evil", "a/b", "..", "a..b", ".hidden", "-opt", "a b", "a=b", "a;b", "[y]", "x]",
                             "a\"b", "a\nb", "a\\b", "/etc/passwd"})
        EXPECT_FALSE(isValidConnectionName(QLatin1String(name))) << name;
    for (const char* apn : {"internet", "web.example.com", "m2m-data_1"}) EXPECT_TRUE(isValidApn(QLatin1String(apn)));
    // APNs follow similar rules: no blanks, quotes or apostrophes, no "..", and no leading dot.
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
    // With no connection to save, the save is refused with its own message.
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

    const QString chat = QDir(chats()).filePath(QStringLiteral("Web"));
    EXPECT_EQ(file(QStringLiteral("Web")).split(u'\n').mid(1, 3),
              QStringList({"/dev/null", "115200", "connect \"/usr/sbin/chat -v -f '" + chat + "'\""}));
    // Inside a quoted value, a double quote is written as \" and a backslash as \\.
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("user \"web \\\"user\\\"\"\n")));
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("password \"s3cret\\\\pass\"\n")));
    const QStringList script = file(QStringLiteral("Web.chat")).split(u'\n');
    EXPECT_TRUE(script.contains(QStringLiteral("OK 'AT+CGDCONT=1,\"IP\",\"internet\"'")));
    // The context definition comes directly before the GPRS dial command in the chat script.
    EXPECT_EQ(script.indexOf(QStringLiteral("OK ATD*99***1#")),
              script.indexOf(QStringLiteral("OK 'AT+CGDCONT=1,\"IP\",\"internet\"'")) + 1);
    // Both files are created with no read or write access for the group or others.
    for (const QString& path : {QDir(peers()).filePath(QStringLiteral("Web")), chat})
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ReadOther | QFileDevice::WriteOther),
                  0);
    // The APN is also recorded under the connection's name in the program's ini file.
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Web")), QStringLiteral("internet"));
    // Editing a connection others could read leaves it to its owner only.
    QFile::setPermissions(QDir(peers()).filePath(QStringLiteral("Web")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    modal->answer([](QObject& window) {
        auto& d = static_cast<frmDialupEntry&>(window);
        // The name cannot be changed while editing, and the stored password is loaded into the
        // box.
        EXPECT_TRUE(d.txtName->isReadOnly());
        EXPECT_EQ(d.txtPassword->text(), QStringLiteral("s3cret\\pass"));
        d.txtPassword->setText(QStringLiteral("new"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    w.cmdEdit->click();
    EXPECT_TRUE(file(QStringLiteral("Web")).contains(QStringLiteral("password \"new\"\n")));
    // Rewriting the file during the edit also removes the read access for others that was set just
    // before.
    EXPECT_FALSE(QFileInfo(QDir(peers()).filePath(QStringLiteral("Web"))).permissions() & QFileDevice::ReadOther);

    // Read back as the edit left it; a GSM connection dials its number.
    const std::optional<DialupEntry> back = entries().read(QStringLiteral("Web"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user, QStringLiteral("web \"user\""));
    EXPECT_EQ(back->password, QStringLiteral("new"));
    EXPECT_EQ(back->device, QStringLiteral("/dev/null"));
    EXPECT_TRUE(back->gprs);
    answerDialog(gsmEntry(QStringLiteral("Data")));
    w.cmdNew->click();
    // A GSM connection dials its own number and defines no packet context.
    EXPECT_TRUE(file(QStringLiteral("Data.chat")).contains(QStringLiteral("\nOK ATD+441234567\n")));
    EXPECT_FALSE(file(QStringLiteral("Data.chat")).contains(QStringLiteral("CGDCONT")));
    EXPECT_TRUE(w.optGSM->isChecked());
    EXPECT_FALSE(w.txtAPN->isEnabled());
    // The list is shown sorted by name, so Data comes before Web.
    EXPECT_EQ(listed(w), QStringList({"Data", "Web"}));
}

TEST_F(DialupTest, NamesAndValuesThatCannotBeWrittenSafelyAreRefused) {
    frmSetting& w = dialupPage();
    DialupEntry evil = gprsEntry(QStringLiteral("../evil"));
    DialupEntry badApn = gprsEntry(QStringLiteral("Web"));
    badApn.apn = QStringLiteral("x\"\r\nATD123");
    DialupEntry badNumber = gsmEntry(QStringLiteral("Data"));
    badNumber.number = QStringLiteral("123;ATH");
    // Each entry fails a different check: the name, the APN (a quote and line break followed by a
    // command), and the number (";" and a command).
    for (const DialupEntry& e : {evil, badApn, badNumber}) {
        answerDialog(e);
        w.cmdNew->click();
    }
    EXPECT_EQ(shownMessages(), QStringList({text("FRMDIALUP_INVALID_NAME"), text("FRMDIALUP_INVALID_APN"),
                                            text("FRMDIALUP_INVALID_NUMBER")}));
    EXPECT_TRUE(QDir(peers()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(chats()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Nothing is created outside the peers folder either, where "../evil" would have led.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil"))));
    EXPECT_FALSE(entries().write(evil, false).ok());
    // Removing by a path that leaves the folder is refused, and the program's ini file is left in
    // place.
    EXPECT_FALSE(entries().remove(QStringLiteral("../bin/TM4470.ini")).ok());
    EXPECT_TRUE(QFile::exists(programIniPath(ctx)));
}

TEST_F(DialupTest, TheIniFileSaysGsmOrGprs) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        ASSERT_TRUE(entries().write(gprsEntry(name), false).ok());
    // An APN value of "GSM" marks A as a GSM connection. B has no APN key at all and is also shown
    // as GSM.
    ini().write(QStringLiteral("APN"), QStringLiteral("A"), QStringLiteral("GSM"));
    ini().write(QStringLiteral("APN"), QStringLiteral("C"), QStringLiteral("fast.net"));
    ini().write(QStringLiteral("PDP"), QStringLiteral("C"), QStringLiteral("IPV6"));
    // LastUsed names the connection to select first and its type.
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
        // For a GSM connection the APN box is empty and both the APN and PDP boxes are disabled.
        EXPECT_TRUE(w.txtAPN->text().isEmpty());
        EXPECT_FALSE(w.txtAPN->isEnabled());
        EXPECT_FALSE(w.cboPDP->isEnabled());
    }
}

TEST_F(DialupTest, DeletingTheLastUsedConnectionClearsItsKeys) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")})
        ASSERT_TRUE(entries().write(gprsEntry(name), false).ok());
    const QString section = QStringLiteral("Dial-up Connection");
    ini().write(section, QStringLiteral("LastUsed"), QStringLiteral("A,GPRS"));
    ini().write(section, QStringLiteral("PDP"), QStringLiteral("IP"));
    ini().write(section, QStringLiteral("APN"), QStringLiteral("internet"));
    frmSetting& w = dialupPage();

    w.cmbDialupList->setCurrentText(QStringLiteral("B"));
    // Cancel keeps B. The prompt text is followed by the name and " ?".
    prompter->answerMessage(Prompter::Cancel);
    w.cmdDelete->click();
    EXPECT_EQ(listed(w), QStringList({"A", "B"}));
    EXPECT_EQ(prompter->shown().value(0).text, text("MSGBOX_Delete_Dial_up_Connection") + QStringLiteral(" B ?"));
    w.cmbDialupList->setCurrentText(QStringLiteral("B"));
    prompter->answerMessage(Prompter::Ok);
    w.cmdDelete->click();
    EXPECT_EQ(listed(w), QStringList({"A"}));
    EXPECT_FALSE(QFile::exists(QDir(chats()).filePath(QStringLiteral("B"))));
    // B was not the last-used connection, so LastUsed still names A.
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("A,GPRS"));

    w.cmbDialupList->setCurrentText(QStringLiteral("A"));
    prompter->answerMessage(Prompter::Ok);
    w.cmdDelete->click();
    // Deleting the last-used connection clears all three of its keys in the section.
    for (const char* key : {"LastUsed", "PDP", "APN"})
        EXPECT_EQ(iniValue(section, QLatin1String(key)), QString()) << key;
    EXPECT_TRUE(QDir(peers()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(chats()).entryList(QDir::Files).isEmpty());
    // With no connections left, delete is disabled.
    EXPECT_FALSE(w.cmdDelete->isEnabled());
}

TEST_F(DialupTest, SavingDefinesTheContextAndRecordsTheConnection) {
    ASSERT_TRUE(entries().write(gprsEntry(QStringLiteral("Web")), false).ok());
    ASSERT_TRUE(entries().write(gsmEntry(QStringLiteral("Data")), false).ok());
    frmSetting& w = dialupPage();
    w.cmbDialupList->setCurrentText(QStringLiteral("Web"));
    w.optGPRS->click();
    w.cboPDP->setCurrentText(QStringLiteral("IP"));
    w.txtAPN->setText(QStringLiteral("fast.net"));
    // Called once to discard what the modem heard before the save, so the next call returns only
    // what the save sent.
    heardSince();
    save(w.Toolbar1);
    EXPECT_EQ(heardSince(), QList<QByteArray>({"at+cgdcont=1,\"IP\",\"fast.net\""}));
    // The modem keeps the value sent for context 1.
    EXPECT_EQ(modem().network().pdpContexts.value(1), QByteArray("\"IP\",\"fast.net\""));
    const QString section = QStringLiteral("Dial-up Connection");
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("Web,GPRS"));
    EXPECT_EQ(iniValue(section, QStringLiteral("APN")), QStringLiteral("fast.net"));
    EXPECT_EQ(iniValue(section, QStringLiteral("PDP")), QStringLiteral("IP"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Web")), QStringLiteral("fast.net"));
    // The save also marks the configuration as done and makes Web the default dial-up connection.
    EXPECT_EQ(iniValue(QStringLiteral("Configure"), QStringLiteral("Done")), QStringLiteral("1"));
    EXPECT_EQ(iniValue(QStringLiteral("Dialup"), QStringLiteral("Default")), QStringLiteral("Web"));
    EXPECT_TRUE(file(QStringLiteral("Web.chat")).contains(QStringLiteral("\"fast.net\"")));
    EXPECT_EQ(shownMessages(), QStringList({text("MSGBOX_Settings_Saved")}));

    // What would end the command goes before the APN is checked; a blank is refused.
    prompter->clear();
    w.txtAPN->setText(QStringLiteral("a\"\r\nATH"));
    save(w.Toolbar1);
    // The quote, CR and LF are removed before the APN is checked: a"\r\nATH becomes aATH, which is
    // valid and is sent.
    EXPECT_EQ(heardSince(), QList<QByteArray>({"at+cgdcont=1,\"IP\",\"aATH\""}));
    w.txtAPN->setText(QStringLiteral("my apn"));
    save(w.Toolbar1);
    // "my apn" contains a space, so it is refused and nothing reaches the modem.
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList({text("MSGBOX_Settings_Saved"), text("FRMDIALUP_INVALID_APN")}));

    w.cmbDialupList->setCurrentText(QStringLiteral("Data"));
    w.optGSM->click();
    save(w.Toolbar1);
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(iniValue(section, QStringLiteral("LastUsed")), QStringLiteral("Data,GSM"));
    // A GSM save sends nothing to the modem and records the APN as "GSM" in both places.
    EXPECT_EQ(iniValue(section, QStringLiteral("APN")), QStringLiteral("GSM"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Data")), QStringLiteral("GSM"));
}

TEST_F(DialupTest, WizardCreatesTheProvidersConnection) {
    shipWizardFiles();
    // The provider file for Bare is written by the test before the wizard opens and has no Count
    // key.
    QFile noCount(QDir(ctx.programFolder).filePath(QStringLiteral("Bare.txt")));
    ASSERT_TRUE(noCount.open(QIODevice::WriteOnly));
    noCount.write("[Bare]\n1=persist\n");
    noCount.close();
    IniFile wizard(QDir(ctx.programFolder).filePath(QStringLiteral("Wizard.ini")));
    // The shipped Wizard.ini is extended with a fourth provider, Bare.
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
        // Create with no provider selected only asks for one to be chosen.
        EXPECT_EQ(shownMessages(), QStringList({text("PLEASE_SELECT_A_SERVICE_PROVIDER")}));
        prompter->clear();
        for (int i : {0, 3}) {
            wiz.cmbDialupList->setCurrentIndex(i);
            wiz.cmdCreate->click();
        }
        // Two connections are created, from index 0 and index 3, before the dialog is closed.
        return int(ModalHook::Rejected);
    });
    w.cmdWizard->click();
    // The prompter was cleared inside the callback, so the first message shown after that is the
    // creation message.
    EXPECT_EQ(prompter->shown().value(0).text, text("MSGBOX_Dial_up_Connection_Created"));
    EXPECT_EQ(prompter->shown().value(0).title, text("MSGBOX_Creat_New_Connection"));
    EXPECT_EQ(listed(w), QStringList({"Bare", "Generic-Internet"}));
    EXPECT_EQ(iniValue(QStringLiteral("PDP"), QStringLiteral("Generic-Internet")), QStringLiteral("IP"));
    EXPECT_EQ(iniValue(QStringLiteral("APN"), QStringLiteral("Generic-Internet")), QStringLiteral("internet"));
    EXPECT_EQ(iniValue(QStringLiteral("Configure"), QStringLiteral("Done")), QStringLiteral("1"));
    // The shipped provider file adds its extra "persist" line to Generic-Internet's peer file.
    EXPECT_TRUE(file(QStringLiteral("Generic-Internet")).contains(QStringLiteral("\npersist\n")));
    EXPECT_TRUE(file(QStringLiteral("Generic-Internet.chat")).contains(QStringLiteral("\"IP\",\"internet\"")));
    // Without Count only our own lines: the header, the device, its speed and the dialling.
    EXPECT_EQ(file(QStringLiteral("Bare")).count(u'\n'), 4);
    EXPECT_FALSE(file(QStringLiteral("Bare")).contains(QStringLiteral("persist")));
}

// A peers folder as Debian leaves it beside ours: the stock provider (a modem peer of somebody
// else's) is listed but not changed, a PPPoE peer and a stray file are not modem connections.
TEST_F(DialupTest, OnlyModemConnectionsAreListedAndOnlyOursChanged) {
    ASSERT_TRUE(entries().write(gprsEntry(QStringLiteral("Web")), false).ok());
    const QByteArray provider =
        "# example configuration for a dialup connection\nuser \"myusername@realm\"\n"
        "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T ********\"\n/dev/modem\n"
        "115200\nnoipdefault\n";
    for (const auto& [name, text] : {std::pair{"provider", provider},
                                     std::pair{"dsl-provider", QByteArray("plugin rp-pppoe.so eth0\nuser \"x\"\n")},
                                     std::pair{"README", QByteArray("notes\n")}}) {
        QFile f(QDir(peers()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    frmSetting& w = dialupPage();
    // Only modem peers are listed: the PPPoE peer and the stray README are left out.
    EXPECT_EQ(listed(w), (QStringList{"Web", "provider"}));
    const auto choose = [&](const QString& name) {
        w.cmbDialupList->setCurrentText(name);
        w.cmbDialupList_Click();
    };
    choose(QStringLiteral("provider"));
    // The provider peer was not written by this program, so it cannot be edited or deleted.
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    choose(QStringLiteral("Web"));
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    EXPECT_TRUE(w.cmdDelete->isEnabled());

    EXPECT_EQ(entries().remove(QStringLiteral("provider")).key, QStringLiteral("FRMDIALUP_NOT_OURS"));
    DialupEntry overProvider = gsmEntry(QStringLiteral("provider"));
    EXPECT_EQ(entries().write(overProvider, true).key, QStringLiteral("FRMDIALUP_NOT_OURS"));
    // Without overwrite, a name that is already taken gives EXISTS before any ownership check;
    // with overwrite, NOT_OURS.
    EXPECT_EQ(entries().write(overProvider, false).key, QStringLiteral("FRMDIALUP_EXISTS"));
    // After all these attempts the provider's file is unchanged, byte for byte.
    EXPECT_EQ(file(QStringLiteral("provider")).toUtf8(), provider);
}

// An edit changes the boxes' values and keeps the rest of the peer file as it was.
TEST_F(DialupTest, EditKeepsEveryLineItDoesNotOwn) {
    DialupEntry e = gprsEntry(QStringLiteral("Web"));
    // A non-default speed and extra lines, including a comment, are written first so the edit can
    // be seen to keep them.
    e.speed = QStringLiteral("57600");
    e.extraLines = {QStringLiteral("noauth"), QStringLiteral("# the provider's advice"), QStringLiteral("persist"),
                    QStringLiteral("+ipv6"), QStringLiteral("maxfail 3")};
    ASSERT_TRUE(entries().write(e, false).ok());
    frmSetting& w = dialupPage();
    w.cmbDialupList->setCurrentText(QStringLiteral("Web"));
    w.cmbDialupList_Click();
    modal->answer([](QObject& window) {
        auto& d = static_cast<frmDialupEntry&>(window);
        d.txtPassword->setText(QStringLiteral("new"));
        d.txtAPN->setText(QStringLiteral("fast.net"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    w.cmdEdit->click();
    // A successful edit shows no message; any messages are printed to explain a failure.
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    const QStringList lines = file(QStringLiteral("Web")).split(u'\n');
    for (const QString& kept : e.extraLines + QStringList{QStringLiteral("57600")})
        EXPECT_TRUE(lines.contains(kept)) << kept.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("password \"new\"")));
    // The extra lines stay in their order: persist still follows the comment line.
    EXPECT_EQ(lines.indexOf(QStringLiteral("persist")), lines.indexOf(QStringLiteral("# the provider's advice")) + 1);
    EXPECT_TRUE(file(QStringLiteral("Web.chat")).contains(QStringLiteral("\"fast.net\"")));
}

TEST_F(DialupTest, TheWizardAsksBeforeReplacingAndKeepsTheLogin) {
    shipWizardFiles();
    DialupEntry mine = gprsEntry(QStringLiteral("Generic-Internet"));
    mine.extraLines = {QStringLiteral("noauth")};
    ASSERT_TRUE(entries().write(mine, false).ok());
    start();
    // The wizard is built directly instead of from the page, so its Create button can be clicked
    // without the modal hook.
    frmWizard wizard(ctx);
    wizard.cmbDialupList->setCurrentIndex(0);
    prompter->answerMessage(Prompter::No);
    wizard.cmdCreate->click();
    // The replace prompt fills the connection's name into the %1 of its text.
    EXPECT_EQ(prompter->shown().value(0).text, text("FRMDIALUP_REPLACE").arg(QStringLiteral("Generic-Internet")));
    EXPECT_FALSE(file(QStringLiteral("Generic-Internet")).contains(QStringLiteral("persist")));

    prompter->answerMessage(Prompter::Yes);
    wizard.cmdCreate->click();
    // Index 2 because the two replace prompts come first.
    EXPECT_EQ(prompter->shown().value(2).text, text("MSGBOX_Dial_up_Connection_Created"));
    const std::optional<DialupEntry> replaced = entries().read(QStringLiteral("Generic-Internet"));
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->extraLines.contains(QStringLiteral("persist")));
    // The replacement takes the provider's lines but keeps the user and password of the connection
    // it replaced.
    EXPECT_EQ(replaced->user, mine.user);
    EXPECT_EQ(replaced->password, mine.password);
}

// The type chosen on the page is the one the chat script dials; what cannot be written is said,
// and the settings are then not reported saved.
TEST_F(DialupTest, SavingTheTypeRewritesTheChatScriptOrSaysWhyNot) {
    ASSERT_TRUE(entries().write(gprsEntry(QStringLiteral("Web")), false).ok());
    ASSERT_TRUE(entries().write(gsmEntry(QStringLiteral("Data")), false).ok());
    frmSetting& w = dialupPage();
    w.cmbDialupList->setCurrentText(QStringLiteral("Data"));
    w.optGPRS->click();
    w.txtAPN->setText(QStringLiteral("fast.net"));
    save(w.Toolbar1);
    // Switching Data to GPRS rewrites its chat script to define the context and then dial the GPRS
    // number.
    EXPECT_TRUE(file(QStringLiteral("Data.chat"))
                    .contains(QStringLiteral("OK 'AT+CGDCONT=1,\"IP\",\"fast.net\"'\nOK ATD*99***1#")));
    EXPECT_EQ(shownMessages(), QStringList{text("MSGBOX_Settings_Saved")});

    // A GPRS connection has no number to dial as GSM.
    prompter->clear();
    const QString webChat = file(QStringLiteral("Web.chat"));
    w.cmbDialupList->setCurrentText(QStringLiteral("Web"));
    w.optGSM->click();
    save(w.Toolbar1);
    // Web was written without a number, so saving it as GSM is refused and its chat script is left
    // as it was.
    EXPECT_EQ(shownMessages(), QStringList{text("FRMDIALUP_INVALID_NUMBER")});
    EXPECT_EQ(file(QStringLiteral("Web.chat")), webChat);

    // The chat scripts' folder gone (a file in its place): the write fails and says so.
    prompter->clear();
    // A plain file put where the chat folder was makes writing the chat script fail.
    ASSERT_TRUE(QDir(chats()).removeRecursively());
    QFile blocker(chats());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.cmbDialupList->setCurrentText(QStringLiteral("Web"));
    w.optGPRS->click();
    w.txtAPN->setText(QStringLiteral("other.net"));
    save(w.Toolbar1);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().startsWith(text("FRMDIALUP_WRITE_FAILED")))
        << shownMessages().first().toStdString();
    // The failed save does not record Web as last used; LastUsed still holds the first save's
    // Data,GPRS.
    EXPECT_EQ(iniValue(QStringLiteral("Dial-up Connection"), QStringLiteral("LastUsed")), QStringLiteral("Data,GPRS"));
}

// Without a test folder the connections are the system's: written by the helper through pkexec,
// or directly as root. The fake launcher hands the run to the real helper under a temporary root.
TEST_F(DialupTest, WithoutATestFolderTheHelperWritesThroughPkexec) {
    if (::geteuid() != 0) GTEST_SKIP() << "the helper writes root:dip files as root only";
    // An empty PeersFolder switches the store to the system's folders.
    ini().write(QStringLiteral("Dialup"), QStringLiteral("PeersFolder"), QString());
    QTemporaryDir root;
    auto launcher = std::make_shared<FakeLauncher>();
    ctx.launcher = launcher;
    launcher->setRunScript([&](const FakeLauncher::Started& run, const QByteArray& input) {
        QProcess helper;
        helper.start(QStringLiteral(DM_PEERS_HELPER),
                     QStringList{QStringLiteral("--root"), root.path()} + run.arguments.mid(run.arguments.size() - 2));
        helper.write(input);
        helper.closeWriteChannel();
        helper.waitForFinished(10000);
        return ProcessResult{true, true, helper.exitCode(), QString::fromLocal8Bit(helper.readAllStandardError())};
    });
    const DialupEntries system(ctx);
    DialupEntry e = gprsEntry(QStringLiteral("Web"));
    e.device = QStringLiteral("/dev/ttyUSB0");
    EXPECT_TRUE(system.write(e, false).ok());
    EXPECT_EQ(launcher->runLines(),
              QStringList{QStringLiteral("/usr/sbin/pkexec ") + peersHelperPath() + QStringLiteral(" create Web")});
    const QString written = root.filePath(QStringLiteral("etc/ppp/peers/Web"));
    EXPECT_EQ(QFileInfo(written).group(), QStringLiteral("dip"));
    // A second write of the same name is refused with EXISTS.
    EXPECT_EQ(system.write(e, false).key, QStringLiteral("FRMDIALUP_EXISTS"));

    // As root the helper is run directly, with no pkexec in front of it.
    launcher->setRoot(true);
    EXPECT_TRUE(system.remove(QStringLiteral("Web")).ok());
    EXPECT_EQ(launcher->runLines().last(), peersHelperPath() + QStringLiteral(" delete Web"));
    EXPECT_FALSE(QFile::exists(written));
    const DialupChange gone = system.remove(QStringLiteral("Web"));
    EXPECT_EQ(gone.key, QStringLiteral("FRMDIALUP_NOT_OURS"));
    // Removing a connection that is no longer there gives NOT_OURS, and the detail names the
    // connection.
    EXPECT_TRUE(gone.detail.contains(QStringLiteral("Web"))) << gone.detail.toStdString();

    // pkexec's answers: the password dialog dismissed; pkexec not installed.
    launcher->setRoot(false);
    launcher->setRunScript({});
    launcher->setRunResult(QStringLiteral("/usr/sbin/pkexec"), {true, true, 126, QString()});
    // Exit code 126 from pkexec is reported as not authorised.
    EXPECT_EQ(system.write(e, false).key, QStringLiteral("FRMDIALUP_NOT_AUTHORISED"));
    launcher->setMissingProgram(QStringLiteral("pkexec"));
    const DialupChange noPkexec = system.write(e, false);
    EXPECT_EQ(noPkexec.key, QStringLiteral("FRMDIALUP_WRITE_FAILED"));
    // A missing pkexec is reported as a write failure whose detail names pkexec.
    EXPECT_TRUE(noPkexec.detail.contains(QStringLiteral("pkexec")));
}

// The group hint of the dial-up page: shown with the command while the user lacks a group.
TEST_F(DialupTest, ThePageSaysWhichGroupTheUserLacks) {
    auto launcher = std::make_shared<FakeLauncher>();
    ctx.launcher = launcher;
    launcher->setMember(QStringLiteral("dialout"), false);
    frmSetting& w = dialupPage();
    EXPECT_TRUE(w.lblDialupHint->isVisibleTo(&w));
    EXPECT_TRUE(w.lblDialupHint->text().contains(QStringLiteral("sudo adduser $USER dialout")));
    // Only the group the user lacks is named in the hint: the text mentions dialout and not dip.
    EXPECT_FALSE(w.lblDialupHint->text().contains(QStringLiteral(" dip")));
    launcher->setMember(QStringLiteral("dialout"), true);
    w.selectPage(QStringLiteral("1X"));
    // The hint is worked out again each time the page is selected, so leaving the page and coming
    // back hides it once the user is a member.
    w.selectPage(QStringLiteral("9X"));
    EXPECT_FALSE(w.lblDialupHint->isVisibleTo(&w));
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
    // The number of providers comes from the shipped Wizard.ini, so every provider listed there is
    // created.
    wizardIni.read(QStringLiteral("Provider"), QStringLiteral("Count"), QString(), count);
    frmWizard wizard(ctx);
    for (int i = 0; i < count.toInt(); ++i) {
        wizard.cmbDialupList->setCurrentIndex(i);
        wizard.cmdCreate_Click();
    }
    const DialupEntries entries(folders());
    ASSERT_TRUE(entries.write(gprsEntry(QStringLiteral("Web")), false).ok());
    ASSERT_TRUE(entries.write(gsmEntry(QStringLiteral("Data")), false).ok());
    const QStringList names = entries.names();
    // The provider connections plus Web and Data, and no others, must be present.
    EXPECT_EQ(names.size(), count.toInt() + 2);
    for (const QString& name : names) {
        QProcess p;
        // dryrun makes pppd read and check the options without dialling.
        p.start(pppd, {QStringLiteral("file"), entries.peerPath(name), QStringLiteral("dryrun")});
        ASSERT_TRUE(p.waitForFinished(10000)) << name.toStdString();
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 4)
            << name.toStdString() << ": " << p.exitCode() << " " << errors.toStdString();
        // pppd reports a rejected option with text containing "In file", so that text must be
        // absent even when the exit code is accepted.
        EXPECT_FALSE(errors.contains(QStringLiteral("In file"))) << errors.toStdString();
    }
}

}  // namespace
}  // namespace dm::test

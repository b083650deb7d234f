// Writes a PNG of each window, with data in it, to the folder given: the panel in every
// language against the simulated modem's demo, a message being written and the outbox after a
// send, the call windows, the splash windows and the PIN windows. The windows are the program's
// own, started by Main in a program tree of its own.
//   deskmate_screenshots OUTDIR STAGE_BIN SCENARIO_JSON PC_CONTACTS_SQL
#include "gsm/DeliveryReports.h"
#include "link/frmComms.h"
#include "modemsim/Control.h"
#include "modemsim/ModemLine.h"
#include "modemsim/Scenario.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakeComPort.h"
#include "platform/FakeLauncher.h"
#include "platform/FakeModalHook.h"
#include "platform/FakeNotifier.h"
#include "platform/FakePrinter.h"
#include "platform/FakePrompter.h"
#include "platform/FakeSound.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "shell/ConversationView.h"
#include "shell/Main.h"
#include "shell/PanelListModel.h"
#include "shell/TrayNotifier.h"
#include "shell/frmChangeSIMPIN.h"
#include "shell/frmEnterPUK.h"
#include "shell/frmEnterPin.h"
#include "shell/frmPanel.h"
#include "shell/frmSplash.h"
#include "store/DbSchema.h"
#include "store/ProgramIni.h"
#include "store/clsWMContact.h"
#include "store/clsWMDBConnect.h"
#include "windows/calls/CallWindows.h"
#include "windows/calls/frmCallOptions.h"
#include "windows/calls/frmCalls.h"
#include "windows/desktop/DesktopWindows.h"
#include "windows/desktop/frmBrowse.h"
#include "windows/modemlog/ModemLogWindow.h"
#include "windows/modemlog/frmModemLog.h"
#include "windows/phonebook/PhonebookWindows.h"
#include "windows/phonebook/frmContact.h"
#include "windows/phonebook/frmContactSave.h"
#include "windows/phonebook/frmEditContact.h"
#include "windows/phonebook/frmEditGroup.h"
#include "windows/services/ServicesWindows.h"
#include "windows/services/frmServices.h"
#include "windows/settings/DialupEntries.h"
#include "windows/settings/SettingsWindows.h"
#include "windows/settings/frmDialupEntry.h"
#include "windows/settings/frmSetting.h"
#include "windows/settings/frmWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

using namespace dm;

namespace {

// The four command-line inputs. The scenario is held as contents, and the SQL is run into each
// fresh database.
struct Args {
    QDir out;
    QString stageBin;
    QByteArray scenario;
    QString contactsSql;
};

// A file that cannot be opened reads as empty, so a missing input only shows up in whatever later
// consumes it.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program tree whose bin folder links to the staged files, with a fresh database.
struct ProgramTree {
    // QTemporaryDir deletes the whole tree when the ProgramTree is destroyed, so every screenshot
    // function starts from a fresh database and ini.
    QTemporaryDir root;
    QString bin;

    // Makes the bin and DB folders and links each staged entry except the run-time files matched
    // by the patterns. Then it links the staged database, creates the main database, runs the
    // contacts SQL and stores the language setting. Link failures are not checked; database steps
    // return false at the first failure.
    bool make(const Args& args, const QString& language) {
        bin = root.filePath(QStringLiteral("bin"));
        if (!QDir().mkpath(bin) || !QDir().mkpath(root.filePath(QStringLiteral("DB")))) return false;
        // Not the files a run of the staged program writes: this tree's program writes its own.
        const QStringList written = {QStringLiteral("*.event"), QStringLiteral("*.err"), QStringLiteral("*.log"),
                                     QStringLiteral("*.lock")};
        const QDir stage(args.stageBin);
        for (const QFileInfo& entry : stage.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (!QDir::match(written, entry.fileName()))
                QFile::link(entry.absoluteFilePath(), bin + u'/' + entry.fileName());
        // The path is relative to the stage's bin folder, so this tree's DB folder mirrors the
        // staged layout.
        QFile::link(QDir(args.stageBin).filePath(QStringLiteral("../DB/tm4470_.mdb")),
                    root.filePath(QStringLiteral("DB/tm4470_.mdb")));
        Deskmate ctx;
        ctx.programFolder = bin;
        // mainDatabasePath is derived from ctx.programFolder, which is why that is set first.
        if (!createMainDatabase(mainDatabasePath(ctx))) return false;
        clsWMDBConnect db(ctx);
        if (!db.OpenDB()) return false;
        db.ExecuteSQL(args.contactsSql);
        // language is a setting code such as "0", "2" or "4", not a language name.
        db.ExecuteSQL(QStringLiteral("update tblsetting set SettingLanguage = ?"), {language});
        return db.CloseDB();
    }

    // The ini file is the staged one behind a link until then: a copy of this tree's own, for
    // what a screenshot writes into it.
    bool ownIni() {
        const QString ini = bin + QStringLiteral("/TM4470.ini");
        // The link is removed before copying its target into its place. A second call finds a
        // plain file with no link target and returns false, so call this at most once per tree.
        const QString staged = QFileInfo(ini).symLinkTarget();
        if (!QFile::remove(ini) || !QFile::copy(staged, ini)) return false;
        // Owner read and write are set so the copy can be written whatever mode the staged file
        // had.
        return QFile(ini).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool useAddressBook(const QString& path) {
        // Makes the ini this tree's own copy before writing the address-book path into it.
        return ownIni() && IniFile(bin + QStringLiteral("/TM4470.ini"))
                               .write(QStringLiteral("AddressBook"), QStringLiteral("Path"), path);
    }
};

// Replaces prompts, modal hooks, sound, printing and launching with fakes on the virtual clock.
// Ports are not set here; Program::run adds them, and dialogs needs none.
void prepare(Deskmate& ctx, const QString& bin, const std::shared_ptr<VirtualClock>& clock) {
    ctx.programFolder = bin;
    ctx.clock = clock;
    ctx.prompter = std::make_shared<FakePrompter>();
    ctx.modal = std::make_shared<FakeModalHook>();
    ctx.sound = std::make_shared<FakeSound>();
    ctx.printer = std::make_shared<FakePrinter>();
    ctx.launcher = std::make_shared<FakeLauncher>();
}

bool save(QWidget& window, const Args& args, const QString& name) {
    window.show();
    // Processing pending events before grab lets the shown window lay itself out and paint.
    // Callers combine results with &=, so one failed image does not stop the others.
    QCoreApplication::processEvents();
    const QString path = args.out.filePath(name + QStringLiteral(".png"));
    if (window.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// Shows the first message of the inbox written in the script (a range of characters).
void showMessageIn(frmPanel& window, char16_t first, char16_t last) {
    // Column 3 holds the message text. The first row with any character in [first, last] is
    // selected and shown. For example, 'A'..'z' also matches the six punctuation signs between 'Z'
    // and 'a'. If no row matches, nothing is selected.
    constexpr int kMessageColumn = 3;
    for (int r = 0; r < window.lvwModel->rowCount(); ++r) {
        const QString text = window.lvwModel->row(r).cells.value(kMessageColumn);
        if (std::any_of(text.begin(), text.end(),
                        [&](QChar c) { return c.unicode() >= first && c.unicode() <= last; })) {
            window.lvwDetail->setCurrentIndex(window.lvwModel->index(r, 0));
            window.Panel_ShowDetail(r);
            return;
        }
    }
}

// The program started by Main on the demo modem, its loading sequence run to the end.
struct Program {
    ProgramTree tree;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Deskmate ctx;
    // Members are destroyed in reverse order: desktop, the ModemLine, Main, the context and the
    // clock go before the tree's folder is deleted.
    std::unique_ptr<Main> start;
    std::shared_ptr<sim::ModemLine> line;  // the modem, for events the screenshots play
    frmPanel* window = nullptr;
    QString addressBook;  // the address book start-up imports, none when empty
    std::shared_ptr<DesktopLaunch> desktop;

    bool run(const Args& args, const QString& setting) {
        // The address book, when set, is written into the ini before Main starts, so start-up sees
        // it.
        if (!tree.make(args, setting)) return false;
        if (!addressBook.isEmpty() && !tree.useAddressBook(addressBook)) return false;
        QString error;
        const std::optional<sim::ModemSetup> setup = sim::parseScenario(args.scenario, &error);
        if (!setup) {
            std::fprintf(stderr, "screenshots: scenario: %s\n", qPrintable(error));
            return false;
        }
        // COM port 1 is the simulated modem, driven by the same virtual clock as the program.
        auto ports = std::make_shared<FakeComPortFactory>(*clock);
        line = std::make_shared<sim::ModemLine>(*clock, *setup);
        ports->attach(1, line);
        prepare(ctx, tree.bin, clock);
        ctx.ports = ports;
        start = std::make_unique<Main>(ctx);
        // A no-op, so that anything in Main that calls endProgram does nothing here.
        start->endProgram = [] {};
        window = start->run();
        if (!window) return false;
        installPhonebookWindows(ctx, *window);
        installSettingsWindows(ctx, *window);
        installCallWindows(ctx, *window);
        desktop = installDesktopWindows(ctx, *window);
        // Plays the loading sequence for at most 60 ticks of 500 ms, i.e. 30 s of virtual time,
        // stopping early once Timer1 is no longer active. One SMS timer tick then follows.
        for (int tick = 0; tick < 60 && window->Timer1.isActive(); ++tick) {
            clock->advance(500);
            window->Timer1_Timer();
        }
        window->tmr_SMS_Timer();
        return true;
    }
};

// One Program per language setting, with a message in that language's script shown and the panel
// saved as frmPanel-<variant>.
bool panel(const Args& args, const QString& setting, const QString& variant, char16_t first, char16_t last) {
    Program program;
    if (!program.run(args, setting)) return false;
    showMessageIn(*program.window, first, last);
    return save(*program.window, args, QStringLiteral("frmPanel-") + variant);
}

// The panel's phonebook view with the demo address book's folders, one of them listed.
bool addressBook(const Args& args) {
    Program program;
    // DM_DEMO_DIR comes from the build; the folder is imported through the ini at start-up.
    program.addressBook = QStringLiteral(DM_DEMO_DIR "/addressbook");
    if (!program.run(args, QStringLiteral("0"))) return false;
    frmPanel& window = *program.window;
    window.ssrPhone_Click();
    // Every node titled "Work" is clicked, so with duplicates the last one stays chosen.
    for (QTreeWidgetItemIterator it(window.tvwSMSPhone); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Work")) {
            window.tvwSMSPhone->setCurrentItem(*it);
            window.tvwSMSPhone_NodeClick(*it);
        }
    // An empty folder is saved with no row selected.
    if (window.lvwModel->rowCount() > 0) {
        window.lvwDetail->setCurrentIndex(window.lvwModel->index(0, 0));
        window.Panel_ShowDetail(0);
    }
    return save(window, args, QStringLiteral("frmPanel-addressbook"));
}

// The fax window with a program chosen, and the message the Internet launcher shows while no
// dial-up connection is chosen, as the desktop shows it.
bool desktop(const Args& args) {
    Program program;
    if (!program.run(args, QStringLiteral("0"))) return false;
    Deskmate& ctx = program.ctx;
    frmBrowse fax(ctx, program.window);
    fax.txtPath->setText(QStringLiteral("/usr/bin/efax-gtk"));
    bool ok = save(fax, args, QStringLiteral("frmBrowse"));
    // The message box is built directly from the program's translated texts rather than by the
    // launcher.
    QMessageBox firstTime(QMessageBox::Information, Get_Text(ctx, QStringLiteral("FIRST_TIME_MODEM_SETUP_TITLE")),
                          Get_Text(ctx, QStringLiteral("MODEM_SETUP_MSG")), QMessageBox::Ok);
    ok &= save(firstTime, args, QStringLiteral("QMessageBox-first-time-setup"));
    return ok;
}

// A message in Chinese being written to a contact and a number, the counter under it.
bool composing(const Args& args) {
    Program program;
    if (!program.run(args, QStringLiteral("1"))) return false;
    frmPanel& window = *program.window;
    installPhonebookWindows(program.ctx, window);
    // The recipient box holds a contact name and a number separated by "; ".
    window.txtSMSNo->setText(QStringLiteral("\u5f20\u4f1f; +8613800138001"));
    window.txtMsg->setPlainText(
        QStringLiteral("\u4f60\u597d\uff0c\u660e\u5929\u4e0b\u5348\u4e09\u70b9\u5728\u516c\u53f8\u89c1"
                       "\u9762\u3002\u8bf7\u5e26\u4e0a\u5408\u540c\u7684\u590d\u5370\u4ef6\uff0c\u8c22"
                       "\u8c22\uff01"));
    window.txtMsg->setFocus();
    return save(window, args, QStringLiteral("frmPanel-compose-CH"));
}

// The outbox after a message went to a group of three of the demo's contacts.
bool outboxAfterGroupSend(const Args& args) {
    Program program;
    if (!program.run(args, QStringLiteral("0"))) return false;
    frmPanel& window = *program.window;
    installPhonebookWindows(program.ctx, window);
    program.ctx.db->ExecuteSQL(
        QStringLiteral("insert into tblgroup (GroupType, GroupName) values ('UserGroup', 'Friends')"));
    // Adds the PC contacts whose ContactID is 3 or less to the new Friends group, which is three
    // contacts only if IDs 1 to 3 all exist.
    program.ctx.db->ExecuteSQL(
        QStringLiteral("insert into tblusergrp (GroupID, ContactCardID, ContactID) select GroupID, "
                       "'PC', ContactID from tblgroup, tblcontact where GroupName = 'Friends' and "
                       "ContactLoc = 'PC' and ContactID <= 3"));
    // The group's name is typed as the recipient, so the send goes to every member.
    window.txtSMSNo->setText(QStringLiteral("Friends"));
    window.txtMsg->setPlainText(QStringLiteral("Lunch on Friday at noon, usual place?"));
    window.ssrSendMsg_Click();
    // Top-level nodes are matched by their UserRole key; "2X" is the outbox node here.
    for (int i = 0; i < window.tvwSMSPhone->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* node = window.tvwSMSPhone->topLevelItem(i);
            node->data(0, Qt::UserRole).toString() == QLatin1String("2X")) {
            window.tvwSMSPhone->setCurrentItem(node);
            window.tvwSMSPhone_NodeClick(node);
        }
    // An empty outbox means the send produced nothing, so this picture counts as failed.
    if (window.lvwModel->rowCount() == 0) return false;
    window.lvwDetail->setCurrentIndex(window.lvwModel->index(0, 0));
    window.Panel_ShowDetail(0);
    return save(window, args, QStringLiteral("frmPanel-outbox"));
}

// The modem's unasked codes reaching the program, as the event loop would serve them.
void serveModem(Program& program) {
    // Advances 30 rounds of 100 ms, i.e. 3 s of virtual time, firing the port's receive event
    // after each so queued unsolicited lines are read.
    for (int i = 0; i < 30; ++i) {
        program.clock->advance(100);
        static_cast<FakeComPort*>(program.ctx.comms->MSComm1(1))->pumpReceiveEvent();
    }
}

// The outbox with delivery reports asked for (delivered in two parts, failed, pending), and the
// services window with a balance answer.
bool services(const Args& args, const QString& setting, const QString& variant) {
    Program program;
    if (!program.run(args, setting)) return false;
    Deskmate& ctx = program.ctx;
    frmPanel& window = *program.window;
    frmServices* services = installServicesWindows(ctx, window);
    sim::Network& network = program.line->modem().network();
    // With reportMs negative, messageSent schedules no report. Each report comes from an explicit
    // "report REFERENCE STATUS" control command, one virtual minute apart.
    network.reportMs = -1;
    // Only *101# has an answer here. The English run sends *100# and the "-CHT" run sends *101#.
    network.ussd.insert(QStringLiteral("*101#"), sim::UssdAnswer{QString::fromUtf8("您的余额为 25.30 元"), 72});
    DeliveryReports::of(ctx).setWanted(true);
    const std::pair<const char*, QString> sends[] = {
        {"+447700900123", QStringLiteral("Running late, the train is stuck outside the station. ").repeated(3)},
        {"+447700900124", QStringLiteral("See you at eight.")},
        {"+447700900125", QStringLiteral("Happy birthday!")}};
    for (const auto& [to, text] : sends) {
        window.txtSMSNo->setText(QLatin1String(to));
        window.txtMsg->setPlainText(text);
        window.ssrSendMsg_Click();
    }
    for (const char* report : {"report 1 0", "report 2 0", "report 3 70"}) {
        program.clock->advance(60000);
        sim::runControl(program.line->modem(), report);
        serveModem(program);
    }
    // The outbox is taken as the second top-level node by position.
    QTreeWidgetItem* outbox = window.tvwSMSPhone->topLevelItem(1);
    window.tvwSMSPhone->setCurrentItem(outbox);
    window.tvwSMSPhone_NodeClick(outbox);
    bool ok = save(window, args, QStringLiteral("frmPanel-delivery") + variant);
    services->Form_Load();
    services->show();
    services->sendCode(variant.isEmpty() ? QStringLiteral("*100#") : QStringLiteral("*101#"));
    serveModem(program);
    ok &= save(*services, args, QStringLiteral("frmServices") + variant);
    return ok;
}

// Leaves an empty list unselected.
void selectFirst(QTreeWidget* list) {
    if (QTreeWidgetItem* item = list->topLevelItem(0)) item->setSelected(true);
}

// The contacts window opened by the panel's launcher on each source, and the windows it opens.
bool phonebook(const Args& args, const QString& setting, const QString& variant) {
    Program program;
    if (!program.run(args, setting)) return false;
    Deskmate& ctx = program.ctx;
    // The group's name is the translated group label followed by " 1". Every PC contact joins it
    // through the group with the highest GroupID.
    ctx.db->ExecuteSQL(QStringLiteral("insert into TblGroup (GroupType, GroupName) values ('UserGroup', ?)"),
                       {Get_Text(ctx, QStringLiteral("FRMCONTACT_lblGroup")) + QStringLiteral(" 1")});
    ctx.db->ExecuteSQL(
        QStringLiteral("insert into TblUserGrp (GroupID, ContactCardID, ContactID) "
                       "select (select max(GroupID) from TblGroup), ContactCardID, ContactID "
                       "from TblContact where ContactLoc = 'PC'"));
    program.window->ssrContact_Click();
    auto* contacts = program.window->findChild<frmContact*>();
    if (!contacts) return false;
    bool ok = save(*contacts, args, QStringLiteral("frmContact-SIM") + variant);
    // Language variants stop after the first picture; only the English run goes on to the editors
    // and the other sources.
    if (!variant.isEmpty()) return ok;

    selectFirst(contacts->lvwPhoneBook);
    // Each editor edits the first selected contact, or a default one when nothing is selected,
    // since value(0) returns a default value on an empty list.
    frmEditContact simEditor(ctx, frmEditContact::Variant::Contacts);
    simEditor.Form_Load();
    simEditor.editContact(contacts->selectedContacts().value(0));
    ok &= save(simEditor, args, QStringLiteral("frmEditContact-SIM"));
    frmContactSave simSave(ctx, frmContactSave::Variant::SIM);
    simSave.txtPath->setText(QStringLiteral("/home/user/contacts.txt"));
    ok &= save(simSave, args, QStringLiteral("frmContactSave"));

    // Node keys "2X" and "3X" switch the contacts window to the PC source and then the groups.
    contacts->tvwContact_NodeClick(contacts->sourceNode(QStringLiteral("2X")));
    selectFirst(contacts->lvwPhoneBook);
    ok &= save(*contacts, args, QStringLiteral("frmContact-PC"));
    frmEditContact pcEditor(ctx, frmEditContact::Variant::Contacts);
    pcEditor.Form_Load();
    pcEditor.editContact(contacts->selectedContacts().value(0));
    ok &= save(pcEditor, args, QStringLiteral("frmEditContact-PC"));
    frmContactSave pcSave(ctx, frmContactSave::Variant::PC);
    pcSave.txtPath->setText(QStringLiteral("/home/user/contacts.vcf"));
    ok &= save(pcSave, args, QStringLiteral("frmContactSave2"));

    contacts->tvwContact_NodeClick(contacts->sourceNode(QStringLiteral("3X")));
    ok &= save(*contacts, args, QStringLiteral("frmContact-Groups"));
    frmEditGroup group(ctx);
    group.setGroup(QString(), QStringLiteral("Family"), QStringLiteral("UserGroup"));
    ok &= save(group, args, QStringLiteral("frmEditGroup"));
    frmEditContact newContact(ctx, frmEditContact::Variant::Panel);
    newContact.Form_Load();
    newContact.newContact(QStringLiteral("SIM"), QStringLiteral("+447700900123"));
    ok &= save(newContact, args, QStringLiteral("frmEditContact2"));
    return ok;
}

// What the event loop does while the modem speaks unasked: time runs, receive events come.
void pump(Deskmate& ctx, int rounds) {
    // Like serveModem, but with the number of 100 ms rounds chosen by the caller.
    for (int i = 0; i < rounds; ++i) {
        static_cast<VirtualClock&>(*ctx.clock).advance(100);
        static_cast<FakeComPort*>(ctx.comms->MSComm1(1))->pumpReceiveEvent();
    }
}

// A call ringing while the inbox is read: the dial pad under the reader, the list as wide as
// before; and the editor that stores the caller's number as a contact, opened from the pad.
bool ringingOverMessages(const Args& args) {
    Program program;
    if (!program.run(args, QStringLiteral("0"))) return false;
    frmPanel& window = *program.window;
    showMessageIn(window, u'a', u'z');
    // Five rounds (500 ms) let the RING reach the program, and the call-status timer then redraws
    // the panel for the call.
    program.line->modem().ring(QStringLiteral("+447700900777"));
    pump(program.ctx, 5);
    window.tmr_CallStatus_Timer();
    bool ok = save(window, args, QStringLiteral("frmPanel-ringing-inbox"));
    // The caller's number typed into the dial box, then "Save as contact".
    window.txtPhoneNo->setText(QStringLiteral("+447700900777"));
    frmEditContact editor(program.ctx, frmEditContact::Variant::Panel, &window);
    editor.Form_Load();
    editor.newContact(QStringLiteral("PC"), window.txtPhoneNo->text());
    ok &= save(editor, args, QStringLiteral("frmEditContact2-from-call"));
    return ok;
}

// The panel while a contact rings and during two calls, the call options window on them, and
// the missed-call register.
bool calls(const Args& args, const QString& setting, const QString& suffix) {
    Program program;
    if (!program.run(args, setting)) return false;
    Deskmate& ctx = program.ctx;
    frmPanel& window = *program.window;
    const std::shared_ptr<sim::ModemLine>& line = program.line;
    window.ssrPhone_Click();
    line->modem().ring(QStringLiteral("+447700900123"));
    pump(ctx, 5);
    bool ok = save(window, args, QStringLiteral("frmPanel-ringing") + suffix);
    window.lblMakeCall_Click();
    window.txtPhoneNo->setText(QStringLiteral("+447700900789"));
    window.lblMakeCall_Click();
    pump(ctx, 20);
    line->modem().farEndAnswers();
    pump(ctx, 5);
    // Moves virtual time by 83 s, i.e. 1 min 23 s, before the duration timer runs, so the panel
    // shows a running call time.
    static_cast<VirtualClock&>(*ctx.clock).advance(83000);
    window.tmrDuration_Timer();
    window.tmr_CallStatus_Timer();
    ok &= save(window, args, QStringLiteral("frmPanel-twocalls") + suffix);
    window.lblModemPhone_Click();
    // The call options window is found by object name among the panel's children.
    auto* options = static_cast<frmCallOptions*>(window.findChild<QWidget*>(QStringLiteral("frmCallOptions")));
    options->Timer1_Timer();
    ok &= save(*options, args, QStringLiteral("frmCallOptions") + suffix);
    options->close();
    window.lblRejectCall_Click();
    window.lblRejectCall_Click();
    window.tmr_CallStatus_Timer();
    window.ssrCallData_Click();
    auto* registers = static_cast<frmCalls*>(window.findChild<QWidget*>(QStringLiteral("frmCalls")));
    // The missed-call node is found by its translated title, which works in every language.
    // Without it the function fails before saving.
    const QList<QTreeWidgetItem*> missed = registers->tvwSetting->findItems(
        Get_Text(ctx, QStringLiteral("SETTINGS_missed_call")), Qt::MatchExactly | Qt::MatchRecursive);
    if (missed.isEmpty()) return false;
    registers->tvwSetting->setCurrentItem(missed.first());
    registers->tvwSetting_NodeClick(missed.first());
    registers->tmrLoad_Timer();
    ok &= save(*registers, args, QStringLiteral("frmCalls-MC") + suffix);
    registers->close();
    return ok;
}

// Every page of the settings window, with a dial-up connection made by the wizard and the
// operators of a scan; then the wizard and the connection dialog.
bool settings(const Args& args, const QString& setting, const QString& suffix) {
    Program program;
    // The settings pages write into the ini, so it must be this tree's own copy. The peers and
    // chat-script folders are also pointed into the temporary tree.
    if (!program.run(args, setting) || !program.tree.ownIni()) return false;
    Deskmate& ctx = program.ctx;
    frmPanel* panel = program.window;
    IniFile(programIniPath(ctx))
        .write(QStringLiteral("Dialup"), QStringLiteral("PeersFolder"),
               program.tree.root.filePath(QStringLiteral("peers")));
    IniFile(programIniPath(ctx))
        .write(QStringLiteral("Dialup"), QStringLiteral("ChatFolder"),
               program.tree.root.filePath(QStringLiteral("chatscripts")));
    bool ok = true;
    {
        // The wizard runs in every language so the "dialup" page has an entry to show, but only
        // the English run saves it. Its block ends before the settings window opens.
        frmWizard wizard(ctx);
        wizard.cmbDialupList->setCurrentIndex(0);
        wizard.cmdCreate_Click();
        ok &= suffix.isEmpty() ? save(wizard, args, QStringLiteral("frmWizard")) : true;
    }
    frmSetting* window = openSettingsWindow(ctx, *panel);
    // Page keys paired with the file-name part each page is saved under.
    const struct {
        const char* key;
        const char* variant;
    } pages[] = {{"1X", "volume"},   {"2X", "speed"},  {"3X", "network"},  {"4X", "melody"},
                 {"5X", "language"}, {"9X", "dialup"}, {"13X", "security"}};
    for (const auto& p : pages) {
        window->selectPage(QLatin1String(p.key));
        if (window->currentKey() == QLatin1String("3X")) {
            // On the network page, option 1 and the second operator in the list are chosen before
            // the picture is taken.
            window->OptNetwork->button(1)->click();
            window->cboNetwork->setCurrentIndex(1);
        }
        if (window->currentKey() == QLatin1String("9X")) {
            window->cmbDialupList->setCurrentIndex(0);
            window->cmbDialupList_Click();
        }
        ok &= save(*window, args, QStringLiteral("frmSetting-") + QLatin1String(p.variant) + suffix);
    }
    if (suffix.isEmpty()) {
        // The dialog is filled with the dial-up entry that is current on the dialup page.
        frmDialupEntry entry(ctx, DialupEntries(ctx).read(window->cmbDialupList->currentText()));
        ok &= save(entry, args, QStringLiteral("frmDialupEntry"));
        // The page as a user outside the dial-up groups sees it.
        auto launcher = std::make_shared<FakeLauncher>();
        // The fake launcher reports this user as outside the "dip" and "dialout" groups.
        launcher->setMember(QStringLiteral("dip"), false);
        launcher->setMember(QStringLiteral("dialout"), false);
        ctx.launcher = launcher;
        // Page 9X is already current, so 1X is chosen first and 9X is chosen again after the
        // launcher swap.
        window->selectPage(QStringLiteral("1X"));
        window->selectPage(QStringLiteral("9X"));
        ok &= save(*window, args, QStringLiteral("frmSetting-dialup-groups"));
    }
    window->close();
    return ok;
}

void chooseNode(frmPanel& window, const QString& key) {
    // Walks every node, not only top-level ones, and clicks each whose UserRole key matches.
    for (QTreeWidgetItemIterator it(window.tvwSMSPhone); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) {
            window.tvwSMSPhone->setCurrentItem(*it);
            window.tvwSMSPhone_NodeClick(*it);
        }
}

void chooseRow(frmPanel& window, int row) {
    // A row past the end is ignored, so an empty list is saved as it is.
    if (row >= window.lvwModel->rowCount()) return;
    window.lvwDetail->setCurrentIndex(window.lvwModel->index(row, 0));
    window.Panel_ShowDetail(row);
}

// The conversations with the first one open; in English also the inbox filtered by the search
// box, the modem's log after start-up and the tray's menu.
bool companion(const Args& args, const QString& setting, const QString& suffix) {
    Program program;
    if (!program.run(args, setting)) return false;
    frmPanel& window = *program.window;
    installModemLogWindow(program.ctx, window);
    chooseNode(window, QStringLiteral("CONVX"));
    chooseRow(window, 0);
    window.conversationView->txtConversationReply->setPlainText(QStringLiteral("OK, see you then"));
    bool ok = save(window, args, QStringLiteral("frmPanel-conversations") + suffix);
    if (!suffix.isEmpty()) return ok;

    chooseNode(window, QStringLiteral("1X"));
    window.txtSearch->setText(QStringLiteral("a"));
    // The search timer's handler is called directly instead of waiting for the timer to fire.
    window.tmrSearch_Timer();
    chooseRow(window, 0);
    ok &= save(window, args, QStringLiteral("frmPanel-search"));

    window.findChild<QAction*>(QStringLiteral("mnuHelpModemLog"))->trigger();
    auto* log = window.findChild<frmModemLog*>(QStringLiteral("frmModemLog"));
    // If no log window is found, ok becomes false without a save.
    ok &= log && save(*log, args, QStringLiteral("frmModemLog"));

    program.ctx.notifier = std::make_shared<FakeNotifier>();
    // The tray notifier is parented to the panel and uses the fake notifier set just before.
    auto* tray = new TrayNotifier(program.ctx, window);
    tray->tmrNotify_Timer();
    tray->mnuTray->setActiveAction(tray->mnuTrayShow);
    ok &= save(*tray->mnuTray, args, QStringLiteral("mnuTray"));
    return ok;
}

// Uses no Main and no modem, only a tree for the database and texts. The language comes from
// gstrLanguageCode, which is set before each window is built.
bool dialogs(const Args& args) {
    ProgramTree tree;
    if (!tree.make(args, QStringLiteral("0"))) return false;
    Deskmate ctx;
    prepare(ctx, tree.bin, std::make_shared<VirtualClock>());
    bool ok = true;
    for (const auto& [code, variant] : {std::pair{"EN", "EN"}, {"CH", "CH"}, {"CHT", "CHT"}}) {
        ctx.gstrLanguageCode = QLatin1String(code);
        frmSplash splash(ctx);
        ok &= save(splash, args, QStringLiteral("frmSplash-") + QLatin1String(variant));
    }
    ctx.gstrLanguageCode = QStringLiteral("EN");
    // The translated prompt is followed by "\r\r " and then the kind of code, e.g. "SIM PIN".
    const QString enter = Get_Text(ctx, QStringLiteral("MBOX_ENTER")) + QStringLiteral("\r\r ");
    frmEnterPin pin(ctx);
    pin.setPrompt(enter + QStringLiteral("SIM PIN"));
    pin.findChild<QLineEdit*>(QStringLiteral("txtPin"))->setText(QStringLiteral("12"));
    ok &= save(pin, args, QStringLiteral("frmEnterPin"));
    frmEnterPUK puk(ctx);
    puk.setPrompt(enter + QStringLiteral("SIM PUK"));
    puk.findChild<QLineEdit*>(QStringLiteral("txtPUK"))->setText(QStringLiteral("1234"));
    ok &= save(puk, args, QStringLiteral("frmEnterPUK"));
    frmChangeSIMPIN change(ctx);
    change.findChild<QLineEdit*>(QStringLiteral("txtOldPIN"))->setText(QStringLiteral("0000"));
    ok &= save(change, args, QStringLiteral("frmChangeSIMPIN"));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: deskmate_screenshots OUTDIR STAGE_BIN SCENARIO_JSON PC_CONTACTS_SQL\n");
        return 2;
    }
    // Start-up makes the program folder the current one: every path is made absolute first.
    auto path = [&](int i) { return QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath(); };
    Args args{QDir(path(1)), path(2), readFile(path(3)), QString::fromUtf8(readFile(path(4)))};
    // The output folder is created before any picture is written; failure exits with status 1.
    if (!QDir().mkpath(args.out.path())) return 1;
    // Every step runs even after one fails, because results are combined with &=. The exit status
    // is 1 if any step failed.
    bool ok = dialogs(args);
    ok &= settings(args, QStringLiteral("0"), QString());
    ok &= settings(args, QStringLiteral("2"), QStringLiteral("-CHT"));
    ok &= settings(args, QStringLiteral("4"), QStringLiteral("-HEBREW"));
    ok &= calls(args, QStringLiteral("0"), QString());
    ok &= calls(args, QStringLiteral("2"), QStringLiteral("-CHT"));
    ok &= calls(args, QStringLiteral("4"), QStringLiteral("-HEBREW"));
    // Each panel shows a message in its language's script: Latin, simplified and traditional
    // Chinese (the demo's messages tell them apart by their first characters), Thai, Hebrew.
    const struct {
        const char* setting;
        const char* variant;
        char16_t first, last;
    } languages[] = {{"0", "EN", u'A', u'z'},
                     {"1", "CH", u'\u4f60', u'\u4f60'},
                     {"2", "CHT", u'\u660e', u'\u660e'},
                     {"3", "THAI", u'\u0e00', u'\u0e7f'},
                     {"4", "HEBREW", u'\u0590', u'\u05ff'}};
    // The code ranges are inclusive. A single-character range picks the one demo message starting
    // with that character.
    for (const auto& l : languages)
        ok &= panel(args, QLatin1String(l.setting), QLatin1String(l.variant), l.first, l.last);
    ok &= addressBook(args);
    ok &= companion(args, QStringLiteral("0"), QString());
    ok &= companion(args, QStringLiteral("4"), QStringLiteral("-HEBREW"));
    ok &= desktop(args);
    ok &= composing(args);
    ok &= outboxAfterGroupSend(args);
    ok &= ringingOverMessages(args);
    ok &= services(args, QStringLiteral("0"), QString());
    ok &= services(args, QStringLiteral("2"), QStringLiteral("-CHT"));
    ok &= phonebook(args, QStringLiteral("0"), QString());
    ok &= phonebook(args, QStringLiteral("1"), QStringLiteral("-CH"));
    ok &= phonebook(args, QStringLiteral("4"), QStringLiteral("-HEBREW"));
    return ok ? 0 : 1;
}

/*
 * Starts the desktop program: it reads the command line, picks the folder for writable files, and
 * fills a Deskmate context with the clock, serial ports, prompter, sound, printer, launcher and
 * modal hook. That context goes to Main, whose run gives back the panel or nothing. Once a panel
 * exists, the window groups and the tray notifier are installed on it, SIGTERM is routed to the
 * panel's Exit, and the Qt event loop runs. When the loop ends, the communications form is
 * unloaded if one was made, and Global_InitObjects(false) runs before the exit code is returned.
 */
#include "shell/Main.h"
#include "desktop/InstalledTree.h"
#include "link/frmComms.h"
#include "platform/Clock.h"
#include "platform/DbusNotifier.h"
#include "platform/Deskmate.h"
#include "platform/ExitSignal.h"
#include "platform/LiveWaits.h"
#include "platform/ProcessLauncher.h"
#include "platform/QtSound.h"
#include "platform/SerialComPort.h"
#include "shell/Global.h"
#include "shell/QtModalHook.h"
#include "shell/QtPrinter.h"
#include "shell/QtPrompter.h"
#include "shell/TrayNotifier.h"
#include "shell/frmPanel.h"
#include "store/ProgramIni.h"
#include "windows/calls/CallWindows.h"
#include "windows/desktop/DesktopWindows.h"
#include "windows/modemlog/ModemLogWindow.h"
#include "windows/phonebook/PhonebookWindows.h"
#include "windows/services/ServicesWindows.h"
#include "windows/settings/SettingsWindows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <cstdio>

using namespace dm;

namespace {

// The end of the session (SIGTERM) is the user's Exit, run from the main loop: a box still open
// is closed first, as the user would close it, and Exit comes once its loop has ended.
void exitOnSignal(frmPanel* panel) {
    // A modal box runs its own event loop. Closing it and queueing this function again lets that
    // loop end first, so Exit runs from the main loop and not from inside the box. This repeats
    // until no modal widget is left.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QMetaObject::invokeMethod(
            panel, [panel] { exitOnSignal(panel); }, Qt::QueuedConnection);
        return;
    }
    // Exit runs only while the panel is shown; a hidden panel is left as it is.
    if (panel->isVisible()) panel->lblExit_Click();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("deskmate"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(Main::kTitle));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Desktop companion for GSM/GPRS modems with a Wavecom chipset: messages, phonebooks, calls "
                       "and network settings in one window. Without options the modem is looked for on COM1 to "
                       "COM16: the [Ports] section of TM4470.ini, else the serial ports of the system."));
    options.addHelpOption();
    const QCommandLineOption modemOption(QStringLiteral("modem"),
                                         QStringLiteral("Use DEVICE (a serial device or a pseudo-terminal) as COM1, "
                                                        "the only port looked at, whatever TM4470.ini says."),
                                         QStringLiteral("DEVICE"));
    options.addOption(modemOption);
    // QCommandLineParser::process ends the program itself on --help or on an option it does not
    // know.
    options.process(app);

    Deskmate ctx;
    ctx.programFolder = QCoreApplication::applicationDirPath();
    // Installed under a prefix: the writable files live in the user's data folder.
    if (const QString shared = installedSharedTree(ctx.programFolder); !shared.isEmpty()) {
        const QString userRoot =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/deskmate");
        // prepareUserTree gives the folder to use, or an empty string when it fails. An empty
        // string ends the program with code 1 before any window opens.
        ctx.programFolder = prepareUserTree(shared, userRoot);
        if (ctx.programFolder.isEmpty()) {
            std::fprintf(stderr, "deskmate: cannot prepare %s\n", qPrintable(userRoot));
            return 1;
        }
    }
    // The executable's name without its suffixes, for example "deskmate" from "/usr/bin/deskmate".
    ctx.baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QApplication::setWindowIcon(QIcon(ctx.programFolder + QStringLiteral("/pictures/deskmate.png")));
    ctx.clock = std::make_shared<SystemClock>();
    // The windows repaint and answer the desktop's ping while the modem works.
    LiveWaits::install(*ctx.clock);
    // With --modem the factory knows only COM1, mapped to the given device; otherwise the port map
    // comes from comPortDevices.
    ctx.ports = std::make_shared<SerialComPortFactory>(
        options.isSet(modemOption) ? QMap<int, QString>{{1, options.value(modemOption)}} : comPortDevices(ctx));
    auto prompter = std::make_shared<QtPrompter>();
    // The prompter is also kept under its concrete type so its parent widget can be set once the
    // panel exists.
    ctx.prompter = prompter;
    ctx.sound = std::make_shared<QtSound>(ctx);
    ctx.printer = std::make_shared<QtPrinter>();
    ctx.launcher = std::make_shared<ProcessLauncher>();
    ctx.modal = std::make_shared<QtModalHook>();

    Main start(ctx);
    frmPanel* panel = start.run();
    // Main can fail to give a panel or can report that the session has already ended. Both cases
    // return 0 without installing windows or running the event loop.
    if (!panel || start.ended()) return 0;
    installPhonebookWindows(ctx, *panel);
    installSettingsWindows(ctx, *panel);
    installCallWindows(ctx, *panel);
    installDesktopWindows(ctx, *panel);
    installServicesWindows(ctx, *panel);
    installModemLogWindow(ctx, *panel);
    ctx.notifier = std::make_shared<DbusNotifier>();
    new TrayNotifier(ctx, *panel);  // the panel owns it
    prompter->setParentWidget(panel);
    // The handler stays connected only while this object lives, which is until main returns, so it
    // covers the whole event loop.
    const ExitSignal terminated([panel] { exitOnSignal(panel); });
    const int code = QApplication::exec();
    // ctx.comms can still be null at this point, so Form_unload is called only when a
    // communications form was made.
    if (ctx.comms) ctx.comms->Form_unload();
    Global(ctx).Global_InitObjects(false);
    return code;
}

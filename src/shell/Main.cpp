/*
 * Runs start-up from nothing to the main panel. run wraps start and turns any std::exception into
 * an error report, a trace line and stop(). start upgrades the database, builds the context's
 * objects and the panel, opens the databases, loads settings and language, opens the comms window,
 * refuses a second instance through a lock file, then shows the splash, finds the modem, switches
 * the radio on, opens the link and checks the SIM PIN. Without a modem or link the panel still
 * opens with the modem state set to 1. stop unwinds what exists and returns null.
 */
#include "Main.h"

#include "Global.h"
#include "QtPinWindows.h"
#include "codec/CodeMap.h"
#include "codec/CodePageDb.h"
#include "desktop/LoadOutlook.h"
#include "desktop/PppLink.h"
#include "frmPanel.h"
#include "frmSplash.h"
#include "gsm/Calls.h"
#include "gsm/GsmResponders.h"
#include "gsm/Phonebook.h"
#include "gsm/SimPin.h"
#include "link/Modem.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/DbUpgrade.h"
#include "store/ProgramIni.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSetting.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <exception>

namespace dm {

namespace {

// Seconds waited after offering a hang-up before probing for the modem again.
constexpr int kSecondProbeDelaySecs = 5;
// Milliseconds until the first Timer1 tick that drives the panel's loading sequence.
constexpr int kLoadingFirstTickMs = 100;

// The levels used here: 0 for errors and the start line, 1 for milestones, 2 for fine-grained
// steps.
void trace(const Deskmate& ctx, const QString& line, int level) {
    gFunct_TraceLine(ctx, line, level);
}

}  // namespace

Main::Main(Deskmate& ctx) : m_ctx(ctx) {
    // The default quits the Qt event loop; the panel's exit reaches this through the wrapper set
    // in start.
    endProgram = [] { QCoreApplication::quit(); };
}

Main::~Main() = default;

QString Main::lockFilePath(const Deskmate& ctx) {
    // Example: programFolder "/opt/dm" and baseName "deskmate" give "/opt/dm/deskmate.lock".
    return ctx.programFolder + u'/' + ctx.baseName + QStringLiteral(".lock");
}

frmPanel* Main::run() {
    // Only std::exception is caught; anything else thrown leaves run unhandled.
    try {
        return start();
    } catch (const std::exception& e) {
        const QString description = QString::fromLocal8Bit(e.what());
        gFunct_ErrorReport(m_ctx, QStringLiteral("Global"), QStringLiteral("Main"),
                           {1, QStringLiteral("Main"), description});
        trace(m_ctx, QStringLiteral("#Error @ Main: ") + description, 0);
        return stop();
    }
}

frmPanel* Main::start() {
    Deskmate& ctx = m_ctx;
    // The trace level is set before the first trace line, so level 2 lines are dropped or kept by
    // this value.
    ctx.gintTraceLevel = 1;
    trace(ctx, QStringLiteral("* * * Main: ZEPH started"), 0);
    // The maps start empty and are filled by tz_load_code_map only after the splash is showing.
    ctx.thaiMap = std::make_shared<CodeMap>();
    ctx.hebrewMap = std::make_shared<CodeMap>();

    trace(ctx, QStringLiteral("Main: db_upgrade"), 1);
    db_upgrade(ctx);
    db_upgradeFolders(ctx);

    trace(ctx, QStringLiteral("Main: 1"), 2);
    // English applies until setLanguage reads the stored setting.
    ctx.gstrLanguageCode = QStringLiteral("EN");
    trace(ctx, QStringLiteral("Main: 2"), 2);

    Global global(ctx);
    global.Global_InitObjects(true);
    trace(ctx, QStringLiteral("Main: 2-1"), 2);
    trace(ctx, QStringLiteral("Main: 2-2"), 2);
    // Later relative file paths resolve against the program folder.
    QDir::setCurrent(ctx.programFolder);
    trace(ctx, QStringLiteral("Main: 3"), 2);

    // The panel exists from here on: the PIN windows' Cancel ends the program through its exit.
    m_panel = std::make_unique<frmPanel>(ctx);
    // ended() turns true before endProgram runs, so code run by the quit already sees it.
    m_panel->endProgram = [this] {
        m_ended = true;
        if (endProgram) endProgram();
    };
    // A PIN window provider set by the caller is kept.
    if (!ctx.pinWindows) ctx.pinWindows = std::make_shared<QtPinWindows>(ctx);

    ctx.codePageDb = std::make_shared<CodePageDb>();
    // A code-page database that fails to open is only traced; a main database that fails to open
    // ends start-up.
    if (!ctx.codePageDb->open(codePageDatabasePath(ctx), codePagePassword(ctx)))
        trace(ctx, QStringLiteral("#Error @ Main: code-page database not opened"), 0);
    if (!ctx.db->OpenDB()) {
        trace(ctx, QStringLiteral("Main: open db failed"), 0);
        return stop();
    }

    LoadOutlook(ctx);
    trace(ctx, QStringLiteral("Main: 4"), 2);
    // Settings must be queried before setLanguage, which reads the stored language.
    ctx.gclsSetting->Query();
    trace(ctx, QStringLiteral("Main: 5"), 2);
    setLanguage();

    ctx.comms = std::make_shared<frmComms>(ctx);
    trace(ctx, QStringLiteral("Main: 7"), 2);
    ctx.comms->Form_load();
    trace(ctx, QStringLiteral("Main: 8"), 2);

    // A second instance shows the message and stops; otherwise m_lock keeps the lock for the life
    // of this object.
    if (otherInstanceRuns()) {
        m_ctx.prompter->messageBox(QString::fromLatin1(kTitle).toUpper() + QStringLiteral(" is already running."),
                                   Prompter::Exclamation, QString::fromLatin1(kTitle));
        return stop();
    }
    Modem(ctx).connectReceiveEvent();
    installGsmResponders(ctx);
    installCallResponders(ctx);
    installPhonebookResponders(ctx);

    trace(ctx, QStringLiteral("Main: 9"), 2);
    ctx.gintModemState = 0;
    trace(ctx, QStringLiteral("Main: 10"), 2);
    trace(ctx, QStringLiteral("Main: show splash"), 1);
    m_splash = std::make_unique<frmSplash>(ctx);
    m_splash->show();
    ctx.gblnSplashShowing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the splash and the wait cursor paint before the slow code-map loads and modem probes.
    QCoreApplication::processEvents();

    tz_load_code_map(ctx.programFolder + QStringLiteral("/thai.bin"), *ctx.thaiMap);
    tz_load_code_map(ctx.programFolder + QStringLiteral("/hebrew.bin"), *ctx.hebrewMap);

    findModem();
    // With no modem found, the user is told, the state becomes 1, and the program still runs: a
    // failed link shows the panel and returns it.
    if (ctx.gintCommPort == 0) {
        ctx.prompter->messageBox(Get_Text(ctx, QStringLiteral("CONST_DET_NO_MODEM")), Prompter::Information,
                                 Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE")));
        ctx.gintModemState = 1;
        if (global.Global_Initialize() == 0) {
            unloadSplash();
            showPanel();
            trace(ctx, QStringLiteral("Main: global init failed"), 0);
            return m_panel.get();
        }
    }
    trace(ctx, QStringLiteral("Main: com port detected = ") + QString::number(ctx.gintCommPort), 1);
    // The radio is switched on only when a modem was found, i.e. the state is still 0.
    if (ctx.gintModemState == 0) switchRadioOn();
    ctx.gclsModem->intPortNo = ctx.gintCommPort;

    // Failing to open the link also returns the shown panel, with the modem state set to 1.
    if (global.Global_Initialize() == 0) {
        ctx.gintModemState = 1;
        unloadSplash();
        showPanel();
        return m_panel.get();
    }
    // The SIM PIN is checked only with a modem; a Quit ends start-up with null.
    if (ctx.gintModemState == 0 && SimPin(ctx).checkAtStartup() == SimCheck::Quit) return stop();
    trace(ctx, QStringLiteral("Main: unloading splash"), 1);
    unloadSplash();
    QCoreApplication::processEvents();
    trace(ctx, QStringLiteral("Main: show panel"), 1);
    showPanel();
    // showPanel connected the trace slot first, so the tick that ends loading is recorded.
    m_panel->Timer1.start(kLoadingFirstTickMs);
    trace(ctx, QStringLiteral("Main: func ends normally"), 1);
    return m_panel.get();
}

void Main::setLanguage() {
    clsWMSetting& setting = *m_ctx.gclsSetting;
    trace(m_ctx, QStringLiteral("Main: gclsSetting.strlanguage = ") + setting.strLanguage(), 2);
    // An empty stored language becomes "0" and is written back to the setting.
    if (setting.strLanguage().isEmpty()) setting.setStrLanguage(QStringLiteral("0"));
    static const char* const codes[] = {"EN", "CH", "CHT", "THAI", "HEBREW"};
    // Index i matches the text of i, e.g. "3" selects THAI. A value outside "0".."4" keeps the
    // code set before, "EN" from start.
    for (int i = 0; i < 5; ++i) {
        if (i > 0) trace(m_ctx, QStringLiteral("Main: 5-") + QString::number(i), 2);
        if (setting.strLanguage() == QString::number(i)) m_ctx.gstrLanguageCode = QLatin1String(codes[i]);
    }
    trace(m_ctx, QStringLiteral("Main: 6"), 2);
    // A text looked up before now came from the English column.
    m_ctx.gcolText.clear();
    // Only Hebrew turns the application's layout right to left.
    QGuiApplication::setLayoutDirection(m_ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft
                                                                                          : Qt::LeftToRight);
}

bool Main::otherInstanceRuns() {
    m_lock = std::make_unique<QLockFile>(lockFilePath(m_ctx));
    // Only a lock whose process is gone is stale, however long the running instance has run.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait; on success the lock stays held until m_lock is destroyed.
    if (m_lock->tryLock(0)) return false;
    // A folder the lock cannot be written in says nothing about another instance.
    const bool held = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    return held;
}

void Main::findModem() {
    // 0 means no modem was found.
    m_ctx.gintCommPort = TZ__find_modem(m_ctx);
    if (m_ctx.gintCommPort != 0) return;
    // A link left up by an earlier launch keeps the port: hung up, the second probe finds it.
    PppLink(m_ctx).offerHangUp();
    Global(m_ctx).Global_DelayInSec(kSecondProbeDelaySecs);
    m_ctx.gintCommPort = TZ__find_modem(m_ctx);
}

void Main::switchRadioOn() {
    Modem modem(m_ctx);
    // A -1 reply to either command ends the method silently. The message appears only when both
    // replies are something else, and never when the language code is CH.
    if (modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN?\r")) == -1) return;
    if (modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN=1\r")) == -1) return;
    if (m_ctx.gstrLanguageCode != QLatin1String("CH"))
        m_ctx.prompter->messageBox(QStringLiteral("Unable to turn on modem"), Prompter::OkOnly,
                                   QString::fromLatin1(kTitle));
}

void Main::unloadSplash() {
    // The cursor is restored and the flag cleared even when no splash exists.
    QApplication::restoreOverrideCursor();
    m_ctx.gblnSplashShowing = false;
    if (m_splash) m_splash->close();
    m_splash.reset();
}

void Main::showPanel() {
    // Form_Load runs before the panel is shown. Each call adds another timeout connection, which
    // writes its trace line on every tick where loadingDone() is true.
    m_panel->Form_Load();
    m_panel->show();
    // The loading sequence ends on a later tick of Timer1; the event file records it, so that a
    // start can be followed to its end.
    QObject::connect(&m_panel->Timer1, &QTimer::timeout, m_panel.get(), [this] {
        if (m_panel->loadingDone())
            trace(m_ctx, QStringLiteral("Main: loading done, modem state = ") + QString::number(m_ctx.gintModemState),
                  1);
    });
}

frmPanel* Main::stop() {
    // Each part is released only if start got far enough to make it; the order is splash, comms
    // window, database, panel.
    unloadSplash();
    if (m_ctx.comms) m_ctx.comms->Form_unload();
    if (m_ctx.db) m_ctx.db->CloseDB();
    if (m_panel) m_panel->close();
    m_ended = true;
    return nullptr;
}

}  // namespace dm

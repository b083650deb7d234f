/*
 * A window that polls the modem's current-call list with AT+CLCC and offers call-handling
 * commands. Timer1 is single-shot and re-armed at the end of each tick, so the list is read every
 * kRefreshMs while the window is open. Each button stops the timer, sends its command, then
 * refreshSoon brings the program's call state in line and fires the timer almost at once.
 * openWindow runs Form_Load, which starts polling. Closing runs Form_Unload, which stops the timer
 * and sends a second AT+CCED setting.
 */
#include "frmCallOptions.h"

#include "gsm/CallReplies.h"
#include "gsm/Calls.h"
#include "link/ModemUi.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/PanelListModel.h"
#include "shell/SetWindowCharSet.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dm {

namespace {

constexpr int kFirstRefreshMs = 288;
constexpr int kRefreshMs = 3456;
// A 1 ms single shot makes the next list read come as soon as the event loop runs again, instead
// of after a full kRefreshMs.
constexpr int kAtOnceMs = 1;
constexpr int kSerialIdleSecs = 3;

// State 0 is shown as Active and every other state as Held. Positions start at 1, so position 1
// with number "555" and state 1 gives "1. 555 (Held)".
QString callLine(int position, const ListedCall& call) {
    return QString::number(position) + QStringLiteral(". ") + call.number +
           (call.state == 0 ? QStringLiteral(" (Active)") : QStringLiteral(" (Held)"));
}

// The call list as read: from the first "+CLCC:" up to the LF before "OK".
QString listedPart(const QString& reply) {
    const qsizetype from = reply.indexOf(QStringLiteral("+CLCC:"));
    if (from < 0) return QString();
    const qsizetype end = reply.indexOf(QStringLiteral("\nOK"), from);
    // When no "\nOK" follows, mid with -1 keeps everything from "+CLCC:" to the end. A reply
    // without "+CLCC:" gives an empty string.
    return reply.mid(from, end < 0 ? -1 : end - from);
}

}  // namespace

frmCallOptions::frmCallOptions(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmCallOptions"));
    setWindowFlag(Qt::Window);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Being single-shot, the timer only fires again once Timer1_Timer finishes its read or an
    // action restarts it.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    lstCalls = new QListWidget(this);
    lstCalls->setObjectName(QStringLiteral("lstCalls"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // The progress line and the raw list are for diagnosis; the user sees the list.
    Label1->setVisible(false);
    Text1->setVisible(false);

    auto* buttons = new QGridLayout;
    const std::pair<QPushButton**, const char*> named[] = {
        {&cmdSwap, "cmdSwap"}, {&cmdEndCall, "cmdEndCall"},         {&cmdEndAllCalls, "cmdEndAllCalls"},
        {&cmdECT, "cmdECT"},   {&cmdMakeNewCall, "cmdMakeNewCall"}, {&cmdClose, "cmdClose"}};
    int i = 0;
    for (const auto& [button, name] : named) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QLatin1String(name));
        // Six buttons go in a two-column grid, with i / 2 as the row and i % 2 as the column. For
        // example, cmdECT at i = 3 lands at row 1, column 1.
        buttons->addWidget(*button, i / 2, i % 2);
        ++i;
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(lstCalls, 1);
    v->addLayout(buttons);
    v->addWidget(Label1);
    v->addWidget(Text1);
    resize(360, 280);

    connect(cmdSwap, &QPushButton::clicked, this, [this] { cmdSwap_Click(); });
    connect(cmdEndCall, &QPushButton::clicked, this, [this] { cmdEndCall_Click(); });
    connect(cmdEndAllCalls, &QPushButton::clicked, this, [this] { cmdEndAllCalls_Click(); });
    connect(cmdECT, &QPushButton::clicked, this, [this] { cmdECT_Click(); });
    connect(cmdMakeNewCall, &QPushButton::clicked, this, [this] { cmdMakeNewCall_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QString frmCallOptions::send(const QString& command) {
    // Each command gets the carriage return that ends an AT command line. The reply text is
    // returned as read.
    return TZ__send_wait_reply(m_ctx, command + u'\r', kSerialIdleSecs);
}

void frmCallOptions::stamp(const char* step) {
    Label1->setText(QLatin1String(step) + m_ctx.clock->now().toString(QStringLiteral("hh:mm:ss")));
}

void frmCallOptions::Form_Load() {
    setWindowTitle(Get_Text(m_ctx, QStringLiteral("FRMPANEL_lblModemPhone")));
    const std::pair<QPushButton*, const char*> captions[] = {{cmdSwap, "FRMCALLOPTIONS_cmdSwap"},
                                                             {cmdEndCall, "FRMCALLOPTIONS_cmdEndCall"},
                                                             {cmdEndAllCalls, "FRMCALLOPTIONS_cmdEndAllCalls"},
                                                             {cmdECT, "FRMCALLOPTIONS_cmdECT"},
                                                             {cmdMakeNewCall, "FRMCALLOPTIONS_cmdMakeNewCall"},
                                                             {cmdClose, "FRMCALLOPTIONS_cmdClose"}};
    for (const auto& [button, key] : captions) {
        button->setText(Get_Text(m_ctx, QLatin1String(key)));
        button->setAccessibleName(button->text());
    }
    lstCalls->setAccessibleName(windowTitle());
    SetWindowCharSet(m_ctx, this);
    if (m_ctx.gstrLanguageCode == QLatin1String("HEBREW")) setLayoutDirection(Qt::RightToLeft);
    lstCalls->clear();
    Text1->clear();
    Label1->setText(QStringLiteral("in form load"));
    // The chipset's cell reports would otherwise run into the call list replies.
    send(QStringLiteral("AT+CCED=2"));
    Timer1.start(kFirstRefreshMs);
}

void frmCallOptions::Form_Unload() {
    Timer1.stop();
    send(QStringLiteral("AT+CCED=1,8"));
}

// Closing through cmdClose or the window frame both run Form_Unload, so polling stops before the
// window goes away.
void frmCallOptions::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmCallOptions::Timer1_Timer() {
    Timer1.stop();
    stamp("in timer1 (a) - ");
    const QString reply = send(QStringLiteral("AT+CLCC"));
    // This is read before lstCalls is cleared below, and it is the only memory of the previous
    // refresh.
    const bool listedBefore = lstCalls->count() > 0;
    Text1->setPlainText(listedPart(reply));
    lstCalls->clear();
    const QList<ListedCall> calls = parseCallList(reply);
    Calls(m_ctx).followModemCalls(calls);
    if (calls.isEmpty()) {
        // Said when the calls have gone, not on every refresh: a new-message notice stays.
        if (listedBefore) modemUi(m_ctx).setStatus(QStringLiteral("Ready"));
    } else {
        bool active = false;
        for (int i = 0; i < calls.size(); ++i) {
            // The line reads left to right in a Hebrew window too: "1. +44... (Active)".
            lstCalls->addItem(isolated(callLine(i + 1, calls.at(i))));
            // One call in state 0 is enough to refresh the panel's call status. A list of held
            // calls only leaves the status alone.
            active = active || calls.at(i).state == 0;
        }
        if (active) Calls(m_ctx).Global_ShowCallStatus();
    }
    stamp("in timer1 (b) - ");
    // Re-arming only at the end times the next read from the end of this one.
    Timer1.start(kRefreshMs);
}

void frmCallOptions::refreshSoon() {
    // The modem was told directly: the program's call list follows what it lists now.
    Calls calls(m_ctx);
    // The list is read again through Calls here, so the panel's status reflects the action before
    // this window's own list refreshes.
    calls.followModemCalls(calls.queryCallList());
    calls.Global_ShowCallStatus();
    Timer1.start(kAtOnceMs);
}

void frmCallOptions::cmdSwap_Click() {
    Timer1.stop();
    // AT+CHLD=2 is the standard hold-and-swap: active calls go on hold and a held call becomes
    // active.
    send(QStringLiteral("AT+CHLD=2"));
    refreshSoon();
}

void frmCallOptions::cmdEndCall_Click() {
    Timer1.stop();
    // AT+CHLD=1 releases the active calls and takes up a held or waiting call.
    send(QStringLiteral("AT+CHLD=1"));
    refreshSoon();
}

void frmCallOptions::cmdEndAllCalls_Click() {
    Timer1.stop();
    send(QStringLiteral("ATH"));
    refreshSoon();
}

void frmCallOptions::cmdECT_Click() {
    Timer1.stop();
    const QList<ListedCall> calls = parseCallList(send(QStringLiteral("AT+CLCC")));
    // A transfer joins exactly one active call to exactly one held call.
    if (countCalls(calls, 0) != 1 || countCalls(calls, 1) != 1) {
        m_ctx.prompter->messageBox(QStringLiteral("ECT cannot be processed!"), Prompter::Critical,
                                   Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
        // The timer is restarted on refusal too, or the list would stop refreshing after this
        // click.
        Timer1.start(kAtOnceMs);
        return;
    }
    // AT+CHLD=4 is the standard explicit call transfer, which connects the two other parties and
    // drops this line.
    send(QStringLiteral("AT+CHLD=4"));
    refreshSoon();
}

void frmCallOptions::cmdMakeNewCall_Click() {
    Timer1.stop();
    modemUi(m_ctx).setStatus(QStringLiteral("Making new call. Enter the number and hit the green button"));
    if (focusNumberBox) focusNumberBox();
    // Nothing changed on the modem: the list refreshes in its own time, and the hint stays until
    // the calls change.
    Timer1.start(kRefreshMs);
}

void frmCallOptions::cmdClose_Click() {
    close();
}

}  // namespace dm

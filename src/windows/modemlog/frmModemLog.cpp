/*
 * Window that shows the AT traffic kept by atTraffic(ctx). Form_Load fills the text with the kept
 * lines, then installs showLine as the traffic's onLine callback. Later lines are appended, or
 * held in m_held while paused and appended on resume. Closing or destroying the window clears that
 * callback, so the traffic does not call into a closed window. Copy and Save act on the text as
 * shown.
 */
#include "frmModemLog.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace dm {

frmModemLog::frmModemLog(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmModemLog"));
    setWindowFlag(Qt::Window);
    lblLegend = new QLabel(this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    // The view drops its oldest line once it would exceed AtTraffic::kKeep lines.
    txtLog->setMaximumBlockCount(AtTraffic::kKeep);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The traffic is ASCII and reads from the left in every language.
    txtLog->setLayoutDirection(Qt::LeftToRight);
    auto* buttons = new QHBoxLayout;
    const std::pair<QPushButton**, const char*> named[] = {
        {&cmdPause, "cmdPause"}, {&cmdCopy, "cmdCopy"}, {&cmdSave, "cmdSave"}, {&cmdClose, "cmdClose"}};
    for (const auto& [button, name] : named) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QLatin1String(name));
        buttons->addWidget(*button);
    }
    // Index 3 is the Close button, so the stretch pushes Close away from the other three.
    buttons->insertStretch(3, 1);
    cmdPause->setCheckable(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblLegend);
    v->addWidget(txtLog, 1);
    v->addLayout(buttons);
    connect(cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    resize(640, 420);
}

frmModemLog::~frmModemLog() {
    // Without this the traffic would keep a callback into a destroyed window.
    follow(false);
}

void frmModemLog::applyTexts() {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    setWindowTitle(text("MODEMLOG_title"));
    lblLegend->setText(text("MODEMLOG_legend"));
    txtLog->setAccessibleName(text("MODEMLOG_title"));
    // The Pause button reads Resume while paused, which is why cmdPause_Click calls this again.
    cmdPause->setText(text(m_paused ? "MODEMLOG_cmdResume" : "MODEMLOG_cmdPause"));
    cmdCopy->setText(text("MODEMLOG_cmdCopy"));
    cmdSave->setText(text("MODEMLOG_cmdSave"));
    cmdClose->setText(text("MODEMLOG_cmdClose"));
    for (QPushButton* b : {cmdPause, cmdCopy, cmdSave, cmdClose}) b->setAccessibleName(b->text());
}

QString frmModemLog::format(const AtTraffic::Line& line) {
    // Sent lines get >, received lines get <, and any other kind gets !. A line received at
    // 12:00:01 reading OK becomes "12:00:01 < OK".
    const char mark = line.kind == AtTraffic::Kind::Sent ? '>' : line.kind == AtTraffic::Kind::Received ? '<' : '!';
    return line.time.toString(QStringLiteral("hh:mm:ss")) + u' ' + QLatin1Char(mark) + u' ' + line.text;
}

void frmModemLog::Form_Load() {
    SetWindowCharSet(m_ctx, this);
    // Only the window follows the language's direction; the log itself stays left to right.
    setLayoutDirection(m_ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
    // Reopening starts live: the pause state, the held lines and the button are reset.
    m_paused = false;
    m_held.clear();
    cmdPause->setChecked(false);
    applyTexts();
    txtLog->clear();
    QStringList lines;
    for (const AtTraffic::Line& line : atTraffic(m_ctx).lines()) lines << format(line);
    txtLog->setPlainText(lines.join(u'\n'));
    txtLog->moveCursor(QTextCursor::End);
    // Following starts after the kept lines are in place, so new lines come below them.
    follow(true);
}

void frmModemLog::follow(bool on) {
    AtTraffic& traffic = atTraffic(m_ctx);
    // The traffic has one onLine slot. Following replaces any callback set before, and stopping
    // clears it whoever set it.
    if (on)
        traffic.onLine = [this](const AtTraffic::Line& line) { showLine(line); };
    else
        traffic.onLine = nullptr;
}

void frmModemLog::showLine(const AtTraffic::Line& line) {
    if (m_paused) {
        m_held << format(line);
        // The held list is capped like the view: with kKeep lines held, the next one drops the
        // oldest.
        if (m_held.size() > AtTraffic::kKeep) m_held.removeFirst();
        return;
    }
    txtLog->appendPlainText(format(line));
}

void frmModemLog::cmdPause_Click() {
    m_paused = !m_paused;
    cmdPause->setChecked(m_paused);
    if (!m_paused) {
        for (const QString& line : std::as_const(m_held)) txtLog->appendPlainText(line);
        m_held.clear();
    }
    applyTexts();
}

void frmModemLog::cmdCopy_Click() {
    // selectedText separates lines with U+2029, which becomes a newline. With nothing selected,
    // the whole log is copied.
    const QString selected = txtLog->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? txtLog->toPlainText() : selected);
}

void frmModemLog::cmdSave_Click() {
    const QString path = m_ctx.prompter->saveFileName(Get_Text(m_ctx, QStringLiteral("MODEMLOG_title")),
                                                      QStringLiteral("Log (*.log *.txt)"), QStringLiteral("modem.log"));
    if (path.isEmpty()) return;
    // QSaveFile replaces the target only on a successful commit. A failed open, write or commit
    // leaves any existing file as it was and reports the path.
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text) &&
                    file.write((txtLog->toPlainText() + u'\n').toUtf8()) >= 0 && file.commit();
    if (!ok)
        m_ctx.prompter->messageBox(Get_Text(m_ctx, QStringLiteral("MODEMLOG_saveFailed")) + QStringLiteral("\n") + path,
                                   Prompter::Exclamation, Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
}

void frmModemLog::closeEvent(QCloseEvent* event) {
    // Held lines are dropped on close; Form_Load rebuilds the view from the traffic's kept lines
    // on the next opening.
    follow(false);
    m_held.clear();
    event->accept();
}

}  // namespace dm

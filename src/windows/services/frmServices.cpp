/*
 * Runs network service codes from a small window. A code is sent through the shared Ussd object, a
 * one-second timer watches for an answer that takes too long, and showReport puts the network's
 * answer or own message in the answer box with a state line. Codes sent outside a menu are
 * remembered, newest first, in the program's settings under a key tied to the SIM's identity.
 * Form_Load sets the texts, reads that identity and fills the code list, so it has to run before
 * codes are stored under the right key. Cancel and closing the window end any pending answer or
 * open menu.
 */
#include "frmServices.h"

#include "gsm/Ussd.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/ProgramIni.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dm {

namespace {

const QString kSection = QStringLiteral("Services");
// At most this many codes are kept, both in the box and in the settings.
constexpr int kRemembered = 8;
// tmrAnswer only ticks once a second; Ussd itself decides when an answer is overdue.
constexpr int kAnswerTickMs = 1000;

}  // namespace

frmServices::frmServices(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmServices"));
    setWindowFlag(Qt::Window);
    tmrAnswer.setObjectName(QStringLiteral("tmrAnswer"));
    tmrAnswer.setInterval(kAnswerTickMs);
    connect(&tmrAnswer, &QTimer::timeout, this, [this] { tmrAnswer_Timer(); });

    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    lblCode = named(new QLabel(this), "lblCode");
    cboCode = named(new QComboBox(this), "cboCode");
    cboCode->setEditable(true);
    cboCode->setInsertPolicy(QComboBox::NoInsert);
    cboCode->lineEdit()->setLayoutDirection(Qt::LeftToRight);  // "*100#" reads the same in Hebrew
    lblCode->setBuddy(cboCode);
    lblAnswer = named(new QLabel(this), "lblAnswer");
    txtAnswer = named(new QPlainTextEdit(this), "txtAnswer");
    txtAnswer->setReadOnly(true);
    lblAnswer->setBuddy(txtAnswer);
    lblState = named(new QLabel(this), "lblState");
    lblState->setWordWrap(true);
    cmdSend = named(new QPushButton(this), "cmdSend");
    cmdCancel = named(new QPushButton(this), "cmdCancel");
    cmdSend->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(lblCode, 0, 0);
    g->addWidget(cboCode, 0, 1, 1, 2);
    g->addWidget(lblAnswer, 1, 0, 1, 3);
    g->addWidget(txtAnswer, 2, 0, 1, 3);
    g->addWidget(lblState, 3, 0, 1, 3);
    g->addWidget(cmdSend, 4, 1);
    g->addWidget(cmdCancel, 4, 2);
    g->setColumnStretch(1, 1);
    setTabOrder(cboCode, cmdSend);
    setTabOrder(cmdSend, cmdCancel);
    setTabOrder(cmdCancel, txtAnswer);
    resize(420, 320);

    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cboCode->lineEdit(), &QLineEdit::returnPressed, this, [this] { cmdSend_Click(); });
}

QString frmServices::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

// A null key empties the state line.
void frmServices::setState(const char* key) {
    lblState->setText(key ? text(key) : QString());
}

void frmServices::Form_Load() {
    setWindowTitle(text("FRMSERVICES_title"));
    lblCode->setText(text("FRMSERVICES_lblCode"));
    lblAnswer->setText(text("FRMSERVICES_lblAnswer"));
    cmdSend->setText(text("FRMSERVICES_cmdSend"));
    cmdCancel->setText(text("FRMSERVICES_cmdCancel"));
    // Each of the two boxes is named for screen readers after its own label.
    for (QWidget* w : std::initializer_list<QWidget*>{cboCode, txtAnswer})
        w->setAccessibleName(static_cast<QLabel*>(w == cboCode ? lblCode : lblAnswer)->text());
    cmdSend->setAccessibleName(cmdSend->text());
    cmdCancel->setAccessibleName(cmdCancel->text());
    lblState->setAccessibleName(windowTitle());
    SetWindowCharSet(m_ctx, this);
    if (m_ctx.gstrLanguageCode == QLatin1String("HEBREW")) setLayoutDirection(Qt::RightToLeft);
    // The identity is read once, and only while the modem state is 0; otherwise codes are kept
    // under the plain key.
    if (m_ctx.gintModemState == 0 && m_sim.isEmpty()) m_sim = Ussd::of(m_ctx).simIdentity();
    QString codes;
    IniFile(programIniPath(m_ctx)).read(kSection, codesKey(), QString(), codes, 1024);
    cboCode->clear();
    // The stored list is one string of codes joined by semicolons; empty pieces are skipped.
    for (const QString& code : codes.split(u';', Qt::SkipEmptyParts)) cboCode->addItem(code);
    setState(Ussd::of(m_ctx).inMenu() ? "STA_SERVICES_REPLY" : nullptr);
}

QString frmServices::codesKey() const {
    // Each SIM gets its own list, for example Codes_ followed by the identity; without an identity
    // the shared Codes key is used.
    return m_sim.isEmpty() ? QStringLiteral("Codes") : QStringLiteral("Codes_") + m_sim;
}

// Example: with *101# and *100# listed, remembering *100# gives *100#, *101#. The sent code goes
// first, its older copy is dropped, and the list stops at eight codes.
void frmServices::remember(const QString& code) {
    QStringList codes{code};
    for (int i = 0; i < cboCode->count() && codes.size() < kRemembered; ++i)
        if (cboCode->itemText(i) != code) codes << cboCode->itemText(i);
    cboCode->clear();
    cboCode->addItems(codes);
    IniFile(programIniPath(m_ctx)).write(kSection, codesKey(), codes.join(u';'));
}

void frmServices::cmdSend_Click() {
    const QString code = cboCode->currentText().trimmed();
    if (m_ctx.gintModemState != 0) {
        gFunct_DispMsg(m_ctx, text("MBOX_MODEM_NOT_READY"), Prompter::Exclamation, 1);
        return;
    }
    if (code.isEmpty()) {
        gFunct_DispMsg(m_ctx, text("MBOX_ENTER_SERVICE_CODE"), Prompter::Exclamation, 1);
        return;
    }
    Ussd& ussd = Ussd::of(m_ctx);
    // A choice typed for a menu is no code to remember.
    const bool reply = ussd.inMenu();
    txtAnswer->clear();
    setState("STA_SERVICES_WAITING");
    if (!ussd.send(code)) {
        setState(nullptr);
        // A failed send leaves its reason in the context's message text, which is shown here.
        gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, Prompter::Exclamation, 1);
        return;
    }
    if (!reply) remember(code);
    // Only when an answer is awaited is the box cleared for a menu choice and the timer started.
    if (ussd.waiting()) {
        cboCode->setCurrentText(QString());
        tmrAnswer.start();
    }
}

void frmServices::sendCode(const QString& code) {
    cboCode->setCurrentText(code.trimmed());
    cmdSend_Click();
}

void frmServices::showReport(const UssdReport& report) {
    tmrAnswer.stop();
    txtAnswer->setPlainText(report.text);
    // Status 1 awaits a reply, so the box is emptied and focused for the choice. Statuses 2, 4 and
    // 5 show their state text, and any other status clears the state line.
    switch (report.status) {
        case 1:
            setState("STA_SERVICES_REPLY");
            cboCode->setCurrentText(QString());
            cboCode->setFocus();
            break;
        case 2:
            setState("STA_SERVICES_ENDED");
            break;
        case 4:
            setState("STA_SERVICES_NOT_SUPPORTED");
            break;
        case 5:
            setState("MBOX_SERVICE_NO_ANSWER");
            break;
        default:
            setState(nullptr);
            break;
    }
}

void frmServices::tmrAnswer_Timer() {
    Ussd& ussd = Ussd::of(m_ctx);
    // An answer already shown, or a session already cancelled, stops the timer here.
    if (!ussd.waiting()) {
        tmrAnswer.stop();
        return;
    }
    if (!ussd.answerOverdue()) return;
    tmrAnswer.stop();
    ussd.cancel();
    setState("MBOX_SERVICE_NO_ANSWER");
    gFunct_DispMsg(m_ctx, text("MBOX_SERVICE_NO_ANSWER"), Prompter::Exclamation, 1);
}

void frmServices::cmdCancel_Click() {
    Ussd& ussd = Ussd::of(m_ctx);
    // With nothing pending, Cancel closes the window; otherwise it only ends the session and the
    // window stays open.
    if (!ussd.waiting() && !ussd.inMenu()) {
        close();
        return;
    }
    tmrAnswer.stop();
    ussd.cancel();
    setState("STA_SERVICES_CANCELLED");
}

void frmServices::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel, as in a dialog.
    if (event->key() == Qt::Key_Escape)
        cmdCancel_Click();
    else
        QWidget::keyPressEvent(event);
}

void frmServices::closeEvent(QCloseEvent* event) {
    // A menu left open would keep the network's session until it times out.
    tmrAnswer.stop();
    Ussd& ussd = Ussd::of(m_ctx);
    if (ussd.waiting() || ussd.inMenu()) ussd.cancel();
    QWidget::closeEvent(event);
}

}  // namespace dm

/*
 * Builds the frame shared by the PIN and PUK windows. It is a vertical layout ending in a stretch
 * and a row with OK and Cancel, and subclasses insert their prompt labels and masked boxes above
 * those two items. After each added control SetWindowCharSet runs again, so the new control gets
 * the language's font. A timer fires once, shortly after opening, to focus the first box. What OK
 * does is left to the subclass's cmdOK_Click, reached by the button or by Enter in any box.
 */
#include "PinDialog.h"

#include "SetWindowCharSet.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dm {

namespace {
constexpr int kFocusDelayMs = 888;
}

PinDialog::PinDialog(Deskmate& ctx, QWidget* parent, const QString& name, const QString& title, const char* okKey,
                     const char* cancelKey)
    : QDialog(parent), m_ctx(ctx), m_layout(new QVBoxLayout(this)) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(340);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Button texts are looked up by key among the language texts.
    auto* ok = new QPushButton(text(okKey), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in a box is OK through the box itself; a default button would take the same key again.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(text(cancelKey), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    m_layout->addStretch();
    m_layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kFocusDelayMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The timer starts in the constructor, so the delay counts from construction rather than from
    // showing.
    Timer1.start();
}

void PinDialog::Timer1_Timer() {
    if (m_first) m_first->setFocus();
    // Stopping here makes the timer fire only once; if no box was added, nothing is focused.
    Timer1.stop();
}

QString PinDialog::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

QLabel* PinDialog::addLabel(const QString& name, const QString& labelText) {
    auto* label = new QLabel(labelText, this);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Inserting at count minus two keeps the stretch and the button row last, with labels and
    // boxes in the order they were added.
    m_layout->insertWidget(m_layout->count() - 2, label);
    SetWindowCharSet(m_ctx, this);
    return label;
}

QLineEdit* PinDialog::addEntry(const QString& labelName, const QString& labelText, const QString& boxName) {
    if (!m_entries) {
        m_entries = new QFormLayout;
        // The form layout is created on the first entry only and placed the same way above the
        // stretch.
        m_layout->insertLayout(m_layout->count() - 2, m_entries);
    }
    auto* box = new QLineEdit(this);
    box->setObjectName(boxName);
    box->setEchoMode(QLineEdit::Password);
    connect(box, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    if (labelName.isEmpty()) {
        m_entries->addRow(box);
    } else {
        auto* label = new QLabel(labelText, this);
        label->setObjectName(labelName);
        label->setBuddy(box);
        box->setAccessibleName(labelText);
        m_entries->addRow(label, box);
    }
    if (!m_first) {
        m_first = box;
        // The first box becomes the focus proxy, so focus given to the dialog lands in it.
        setFocusProxy(box);
    }
    SetWindowCharSet(m_ctx, this);
    return box;
}

void PinDialog::showKey(const char* key) {
    // Without a prompter the message is skipped silently.
    if (m_ctx.prompter) m_ctx.prompter->messageBox(text(key), Prompter::OkOnly, text("VANTOR_DESKMATE"));
}

void PinDialog::refocus(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
}

void PinDialog::quitProgram() {
    if (m_ctx.gclsModem) m_ctx.gclsModem->strPin.clear();
    showKey("ENTER_PIN_QUIT");
    hide();
    // Lets the hide take effect on screen before the exit runs.
    QCoreApplication::processEvents();
    modemUi(m_ctx).lblExit_Click();
    // Closing as rejected leaves the caller with no PIN.
    done(Rejected);
}

}  // namespace dm

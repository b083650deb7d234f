/*
 * Builds the PIN window on PinDialog: a prompt label, filled by setPrompt, over a single PIN
 * entry. OK checks the trimmed entry, keeps it for strPin and for the modem object when there is
 * one, and accepts. Cancel ends the program.
 */
#include "frmEnterPin.h"

#include "link/ModemReplies.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QLabel>
#include <QLineEdit>

namespace dm {

frmEnterPin::frmEnterPin(Deskmate& ctx, QWidget* parent)
    : PinDialog(ctx, parent, QStringLiteral("frmEnterPin"), Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE")),
                "FRMENTERPIN_cmdOK", "FRMENTERPIN_cmdcancel") {
    m_prompt = addLabel(QStringLiteral("lblPrompt"), QString());
    m_txtPin = addEntry(QString(), QString(), QStringLiteral("txtPin"));
    // The entry has no label of its own, so the prompt is its buddy and the label's shortcut moves
    // focus to it.
    m_prompt->setBuddy(m_txtPin);
}

void frmEnterPin::setPrompt(const QString& prompt) {
    m_prompt->setText(QString(prompt).replace(u'\r', u'\n'));
    // simplified() folds the prompt's line breaks into single spaces for the accessible name.
    m_txtPin->setAccessibleName(m_prompt->text().simplified());
}

void frmEnterPin::cmdOK_Click() {
    const QString pin = m_txtPin->text().trimmed();
    if (!isValidPin(pin)) {
        showKey("ERROR_SIM_PIN");
        refocus(m_txtPin);
        return;
    }
    m_pin = pin;
    if (m_ctx.gclsModem) m_ctx.gclsModem->strPin = pin;
    accept();
}

}  // namespace dm

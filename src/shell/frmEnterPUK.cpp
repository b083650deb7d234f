/*
 * Builds the window shown once the PIN is blocked, on PinDialog: a prompt filled by setPrompt, a
 * fixed notice, and entries for the PUK and a new PIN. OK checks both, keeps them as one entry for
 * strPin and for the modem object when there is one, then accepts. Cancel ends the program.
 */
#include "frmEnterPUK.h"

#include "link/ModemReplies.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QLabel>
#include <QLineEdit>

namespace dm {

frmEnterPUK::frmEnterPUK(Deskmate& ctx, QWidget* parent)
    : PinDialog(ctx, parent, QStringLiteral("frmEnterPUK"), Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE")),
                "FRMENTERPIN_cmdOK", "FRMENTERPIN_cmdcancel") {
    m_prompt = addLabel(QStringLiteral("lblPrompt"), QString());
    addLabel(QStringLiteral("lblNotice"), text("PUK_MSG"));
    m_txtPUK = addEntry(QStringLiteral("lblPUK"), text("SIM_PUK"), QStringLiteral("txtPUK"));
    m_txtPUKSIM = addEntry(QStringLiteral("lblNewPIN"), text("NEW_PIN"), QStringLiteral("txtPUKSIM"));
}

void frmEnterPUK::setPrompt(const QString& prompt) {
    // Carriage returns in the prompt become line breaks, and the PUK entry takes the same text as
    // its accessible description.
    m_prompt->setText(QString(prompt).replace(u'\r', u'\n'));
    m_txtPUK->setAccessibleDescription(m_prompt->text());
}

void frmEnterPUK::cmdOK_Click() {
    const QString puk = m_txtPUK->text().trimmed();
    const QString pin = m_txtPUKSIM->text().trimmed();
    // The PUK must pass with a length of 8 and the PIN with isValidPin's default. A failed check
    // shows its error, puts the cursor back in that entry and keeps the window open.
    if (!isValidPin(puk, 8)) {
        showKey("ERROR_SIM_PUK");
        refocus(m_txtPUK);
        return;
    }
    if (!isValidPin(pin)) {
        showKey("ERROR_SIM_PIN");
        refocus(m_txtPUKSIM);
        return;
    }
    // For example, PUK "12345678" and PIN "1234" give "12345678,1234".
    m_entry = puk + u',' + pin;
    if (m_ctx.gclsModem) m_ctx.gclsModem->strPin = m_entry;
    accept();
}

}  // namespace dm

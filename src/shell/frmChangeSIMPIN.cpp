/*
 * Builds the window for changing the SIM's PIN on PinDialog, with entries for the current and new
 * PIN. OK hands both to SimPin's changePin and closes the window only when that call succeeds.
 */
#include "frmChangeSIMPIN.h"

#include "gsm/SimPin.h"
#include "link/ModemReplies.h"
#include "platform/LibFunction.h"

#include <QLineEdit>

namespace dm {

frmChangeSIMPIN::frmChangeSIMPIN(Deskmate& ctx, QWidget* parent)
    : PinDialog(ctx, parent, QStringLiteral("frmChangeSIMPIN"), Get_Text(ctx, QStringLiteral("CHANGE_SIM_PIN")),
                "FRMOK_cmdOk", "FRMCANCEL_cmdcancel") {
    m_txtOldPIN = addEntry(QStringLiteral("lblOldPIN"), text("CURRENT_PIN"), QStringLiteral("txtOldPIN"));
    m_txtNewPIN = addEntry(QStringLiteral("lblNewPIN"), text("NEW_PIN2"), QStringLiteral("txtNewPIN"));
}

void frmChangeSIMPIN::cmdOK_Click() {
    if (SimPin(m_ctx).changePin(m_txtOldPIN->text(), m_txtNewPIN->text())) {
        accept();
        return;
    }
    // On failure the cursor goes back to the current PIN if it is not a valid PIN, otherwise to
    // the new one.
    refocus(isValidPin(m_txtOldPIN->text().trimmed()) ? m_txtNewPIN : m_txtOldPIN);
}

}  // namespace dm

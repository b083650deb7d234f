#include "frmPanel.h"

#include "gsm/Calls.h"
#include "gsm/UssdText.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QLineEdit>
#include <QPushButton>

namespace dm {

void frmPanel::connectCallControls() {
    for (QPushButton* key : keypadKeys())
        connect(key, &QPushButton::clicked, this, [this, key] { Panel_DTMFTone(key->text()); });
    connect(lblMakeCall, &QPushButton::clicked, this, [this] { lblMakeCall_Click(); });
    connect(lblRejectCall, &QPushButton::clicked, this, [this] { lblRejectCall_Click(); });
    connect(lblModemPhone, &QPushButton::clicked, this, [this] { lblModemPhone_Click(); });
    connect(lblKeypad, &QPushButton::clicked, txtPhoneNo, &QLineEdit::clear);
    connect(txtPhoneNo, &QLineEdit::returnPressed, this, [this] { lblMakeCall_Click(); });
    // The timer runs for the panel's whole life; its ticks query the modem only while a call
    // is known, so the status line keeps what other services show in between.
    tmr_CallStatus.start();
}

bool frmPanel::callKnown() const {
    const clsWMModem* modem = m_ctx.gclsModem.get();
    return m_ctx.gblnDialling || (modem && (modem->blnInConversation || !modem->calls().isEmpty()));
}

bool frmPanel::ringingIn() const {
    // Only a ring indication leaves these headers; the next command replaces them. After a hold
    // or an answer the green button dials: ATA with nothing ringing would end in NO CARRIER and
    // take the call in progress off the list.
    const clsWMModem* modem = m_ctx.gclsModem.get();
    if (!modem || modem->calls().isEmpty()) return false;
    const QString header = modem->strSendCmdHdr;
    return header == QLatin1String("RING") || header == QLatin1String("+CCWA:");
}

void frmPanel::tmr_CallStatus_Timer() {
    if (m_ctx.gblnPhoneBookBusy || !m_ctx.gclsModem) return;
    if (!callKnown() && !m_callSeen) return;
    tmr_CallStatus.stop();
    Calls(m_ctx).Global_ShowCallStatus();
    const bool known = callKnown();
    if (known) {
        showCallControls();
    } else if (m_callSeen) {
        // The last call ended: the box loses the number or name the call left in it.
        m_numberShown.clear();
        txtPhoneNo->clear();
    }
    m_callSeen = known;
    tmr_CallStatus.start();
}

void frmPanel::tmrDuration_Timer() {
    Calls(m_ctx).tmrDuration_Timer();
}

void frmPanel::lblMakeCall_Click() {
    if (m_ctx.gintModemState != 0 || !m_ctx.gclsModem) return;
    Calls calls(m_ctx);
    if (ringingIn())
        calls.Modem_AnswerWaitingCall();
    else if (sendServiceCode && !callKnown() && isServiceCode(numberBox()))
        sendServiceCode(numberBox());
    else if (numberBox().trimmed().isEmpty())
        calls.Modem_RedialCall();
    else
        calls.Modem_MakeCall(numberBox());
    m_callSeen = m_callSeen || callKnown();
}

void frmPanel::lblRejectCall_Click() {
    if (m_ctx.gintModemState != 0 || !m_ctx.gclsModem) return;
    Calls calls(m_ctx);
    if (callKnown())
        calls.Modem_RejectCall(QStringLiteral("1"), 0);
    else
        calls.Global_ShowCallStatus();
}

void frmPanel::lblModemPhone_Click() {
    if (!openCallOptions || m_ctx.gintModemState != 0 || !m_ctx.gclsModem) return;
    if (Calls(m_ctx).queryCallList().isEmpty()) {
        setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
        return;
    }
    openCallOptions();
}

void frmPanel::Panel_DTMFTone(const QString& key) {
    if (m_ctx.gclsModem && m_ctx.gclsModem->blnInConversation)
        Calls(m_ctx).Modem_PlayDTMFTone(key);
    else
        txtPhoneNo->insert(key);
}

void frmPanel::Panel_DialNumber(const QString& number) {
    if (number.trimmed().isEmpty()) return;
    txtPhoneNo->setText(number.trimmed());
    // A call ringing in is the user's to answer or refuse first; the number waits in the box.
    if (ringingIn()) return;
    lblMakeCall_Click();
}

}  // namespace dm

/*
 * Runs the network provider page: it shows the current operator and mode, scans for operators when
 * the user picks manual selection, and saves a new automatic or manual choice through Network.
 * During a scan, OperatorCatcher takes over the context's modemUi slot, so the operators the scan
 * reports land in m_operators while other modem notices go on to the panel that held the slot
 * before. The results fill cboNetwork as "name, STATUS" items that carry the operator code, and
 * Setting_SaveNetwork parses that text back to find the operator. m_scanning and the timer
 * tmrNWList bracket a scan, and tmrNWList_Timer ends a failed scan by unchecking both options.
 */
#include "frmSetting.h"

#include "MessageCentreBox.h"
#include "gsm/Network.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <cstdlib>

namespace dm {

namespace {

const QString kForbidden = QStringLiteral("FORBIDDEN");

// While the window scans, the operators the scan finds come here; everything else still goes to
// the panel.
class OperatorCatcher : public ModemUi {
  public:
    OperatorCatcher(Deskmate& ctx, QList<NetworkOperator>& operators)
        : m_ctx(ctx), m_panel(ctx.modemUi), m_operators(operators) {
        // The shared_ptr gets a deleter that does nothing, because the catcher lives on the
        // caller's stack. The destructor puts the saved panel back, so the catcher must not
        // outlive the scan's scope.
        m_ctx.modemUi = std::shared_ptr<ModemUi>(this, [](ModemUi*) {});
    }
    ~OperatorCatcher() override { m_ctx.modemUi = m_panel; }

    void clearNetworkList() override { m_operators.clear(); }
    void addNetworkOperator(const NetworkOperator& op) override { m_operators << op; }

    void Panel_PaintAntenna(const QString& strength) override { panel().Panel_PaintAntenna(strength); }
    void setOperatorName(const QString& name) override { panel().setOperatorName(name); }
    void showGPRS(bool visible) override { panel().showGPRS(visible); }
    void setStatus(const QString& text) override { panel().setStatus(text); }
    void restorePointer() override { panel().restorePointer(); }
    void lblExit_Click() override { panel().lblExit_Click(); }
    void loadedReady() override { panel().loadedReady(); }
    void loadedWithoutModem() override { panel().loadedWithoutModem(); }
    void loadedWithoutSIM() override { panel().loadedWithoutSIM(); }

  private:
    // When no panel was set, notices go to the default-constructed m_none instead.
    ModemUi& panel() { return m_panel ? *m_panel : m_none; }

    Deskmate& m_ctx;
    std::shared_ptr<ModemUi> m_panel;
    ModemUi m_none;
    QList<NetworkOperator>& m_operators;
};

// Maps a scan result's numeric status to a word. For example, " 2" trims to 2 and gives CURRENT,
// and 3 gives FORBIDDEN. Text that is not a number converts to 0 (UNKNOWN), and an index outside
// the list also falls back to UNKNOWN through value's default.
QString statusWord(const QString& status) {
    static const QStringList words{QStringLiteral("UNKNOWN"), QStringLiteral("AVAILABLE"), QStringLiteral("CURRENT"),
                                   kForbidden};
    return words.value(status.trimmed().toInt(), words.first());
}

}  // namespace

void frmSetting::Setting_ShowNetwork() {
    // The current operator is requested before the modem's operator name and mode are read below.
    Network(m_ctx).Modem_NetworkOperator(QStringLiteral("KEY_CURRENT"));
    const QString name = m_ctx.gclsModem ? m_ctx.gclsModem->strNetworkOper : QString();
    lblNetworkSetting->setText(text("CURRENT_SETTING") + QStringLiteral(": ") + name);
    // Mode 1 counts as manual; any other mode, or no modem at all, counts as automatic.
    const bool manual = m_ctx.gclsModem && m_ctx.gclsModem->intNetworkMode == 1;
    OptNetwork->button(manual ? 1 : 0)->setChecked(true);
    cboNetwork->setEnabled(manual);
    fraMessages->Show();
}

void frmSetting::OptNetwork_Click(int index) {
    cboNetwork->setEnabled(index == 1);
    // A scan runs only when manual is chosen and the list is still empty; a list already filled is
    // reused.
    if (index != 1 || cboNetwork->count() > 0) return;
    setTitle(text("MSG_LOADING"));
    tbrNetwork->setEnabled(false);
    tmrNWList.start();
    m_scanning = true;
    const qint64 started = m_ctx.clock->seconds();
    int16_t r = 0;
    {
        // The cursor and the catcher both live inside this block, so the catcher's destructor
        // restores modemUi as soon as the scan returns.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OperatorCatcher catcher(m_ctx, m_operators);
        r = Network(m_ctx).Modem_GetHomeNetworkList();
        QApplication::restoreOverrideCursor();
    }
    // Success needs both r == -1 and at least one operator; an empty list is handled as a failure.
    if (r == -1 && !m_operators.isEmpty()) {
        m_scanning = false;
        Setting_LoadNetworkToList();
        return;
    }
    // The scan waits for its answer itself, so its end is the time-out: past its bound the list
    // was not retrieved; an answer the modem refused was told by the scan already.
    m_scanning = std::llabs(m_ctx.clock->seconds() - started) >= Network::kScanLimitSecs;
    // An empty strSendCmdHdr within the time limit is taken as the modem's refusal, and in that
    // case no second message is shown.
    const bool refused = !m_scanning && m_ctx.gclsModem && m_ctx.gclsModem->strSendCmdHdr.isEmpty();
    tmrNWList_Timer(!refused);
    m_scanning = false;
}

void frmSetting::Setting_LoadNetworkToList() {
    cboNetwork->clear();
    for (const NetworkOperator& op : std::as_const(m_operators))
        cboNetwork->addItem(op.longName + QStringLiteral(", ") + statusWord(op.status), op.code);
    cboNetwork->setCurrentIndex(-1);
    tmrNWList.stop();
    tbrNetwork->setEnabled(true);
    setTitle(text("NETWORK_PROVIDER"));
}

void frmSetting::tmrNWList_Timer(bool tell) {
    if (tell)
        messageKey(m_scanning ? "MSGBOX_Not_able_to_retrieve_list_of_available_Network_Providers"
                              : "MSGBOX_Network_Service_Provider_did_not_response !");
    tbrNetwork->setEnabled(true);
    setTitle(text("NETWORK_PROVIDER"));
    // An exclusive group does not let its checked button be unchecked, so exclusivity is turned
    // off while both options are cleared.
    OptNetwork->setExclusive(false);
    for (QAbstractButton* b : OptNetwork->buttons()) b->setChecked(false);
    OptNetwork->setExclusive(true);
    tmrNWList.stop();
}

void frmSetting::Setting_SaveNetwork() {
    setTitle(text("MSG_REQUESTING"));
    tbrNetwork->setEnabled(false);
    // Every return path calls done, so the toolbar is re-enabled and the title restored in every
    // case.
    const auto done = [this] {
        tbrNetwork->setEnabled(true);
        setTitle(text("NETWORK_PROVIDER"));
    };
    const int mode = OptNetwork->checkedId();
    const bool manual = mode == 1;
    // checkedId() is -1 when neither option is checked, which is the state tmrNWList_Timer leaves
    // after a failed scan.
    if (mode < 0 || (manual && cboNetwork->currentIndex() < 0)) {
        messageKey("MBOX_NETWORK_PROVIDER_IS_REQUIRED");
        return done();
    }
    clsWMModem* modem = m_ctx.gclsModem.get();
    QString code;
    if (manual) {
        // The status word follows the last comma: an operator's name may hold one itself.
        const QString entry = cboNetwork->currentText();
        const qsizetype comma = entry.lastIndexOf(u',');
        const QString name = entry.left(comma).trimmed();
        // For example, "Foo, Bar, AVAILABLE" gives the name "Foo, Bar" and the status AVAILABLE.
        // With no comma, comma is -1, and both left(-1) and mid(0) return the whole text, so the
        // comma < 0 check below rejects it.
        if (entry.mid(comma + 1).trimmed() == kForbidden) {
            messageKey("MBOX_NETWORK_PROVIDER_IS_FORBIDDEN");
            return done();
        }
        // The operator is matched by long name, and the first match wins when names repeat.
        const auto op = std::find_if(m_operators.cbegin(), m_operators.cend(),
                                     [&](const NetworkOperator& o) { return o.longName == name; });
        if (comma < 0 || op == m_operators.cend()) {
            messageKey("MBOX_INVALID_NETWORK_OPERATOR");
            return done();
        }
        // Choosing the operator the modem already uses in manual mode changes nothing, just as
        // choosing automatic when mode is already 0 does below.
        if (modem && modem->intNetworkMode == 1 && modem->strNetworkOper == name) {
            messageKey("MBOX_SETTING_NO_CHANGES");
            return done();
        }
        code = op->code;
    } else if (modem && modem->intNetworkMode == 0) {
        messageKey("MBOX_SETTING_NO_CHANGES");
        return done();
    }
    // -1 means success here, as it does for the scan; on success the page re-reads the current
    // setting.
    if (Network(m_ctx).Modem_NetworkOperator(QStringLiteral("KEY_NEW"), manual, code) == -1) {
        Setting_ShowNetwork();
        messageKey("MBOX_SAVE_SETTING_OK");
    } else {
        messageKey("MSGBOX_Network_Service_Provider_did_not_response !");
    }
    done();
}

}  // namespace dm

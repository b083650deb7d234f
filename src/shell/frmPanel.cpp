#include "frmPanel.h"

#include "PanelListModel.h"
#include "SetWindowCharSet.h"
#include "desktop/UserManual.h"
#include "gsm/Calls.h"
#include "gsm/ModemInit.h"
#include "gsm/ModemSMS.h"
#include "gsm/Network.h"
#include "gsm/Phonebook.h"
#include "link/Melody.h"
#include "link/Modem.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ContactLookup.h"
#include "store/SmsFolders.h"
#include "store/clsWMContact.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSetting.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <utility>

namespace dm {

namespace {

const QString kModule = QStringLiteral("frmPanel");
constexpr int kSmsTimerMs = 2000;
constexpr int kSmsListTries = 3;
constexpr int kCallStatusMs = 567;
constexpr int kDurationMs = 1000;
constexpr int kLinkWatchMs = 2000;
constexpr int kLinkBackGprsMs = 15000;  // as after loading

// A shared pointer that does not own the panel: the context refers to it while it lives.
template <typename T>
std::shared_ptr<T> unowned(T* p) {
    return std::shared_ptr<T>(std::shared_ptr<T>{}, p);
}

void setTimer(QTimer& timer, const TimerState& state) {
    timer.setInterval(state.interval);
    if (state.enabled)
        timer.start();
    else
        timer.stop();
}

}  // namespace

frmPanel::frmPanel(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_linkWatch(ctx) {
    setObjectName(QStringLiteral("frmPanel"));
    endProgram = [] { QApplication::quit(); };
    const std::pair<QTimer*, const char*> timers[] = {
        {&Timer1, "Timer1"},           {&tmr_SMS, "tmr_SMS"},
        {&tmrGPRS, "tmrGPRS"},         {&tmr_CallStatus, "tmr_CallStatus"},
        {&tmrDuration, "tmrDuration"}, {&tmrLinkWatch, "tmrLinkWatch"}};
    for (const auto& [timer, name] : timers) timer->setObjectName(QLatin1String(name));
    tmr_SMS.setInterval(kSmsTimerMs);
    tmr_CallStatus.setInterval(kCallStatusMs);
    tmrDuration.setInterval(kDurationMs);
    tmrLinkWatch.setInterval(kLinkWatchMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(&tmr_SMS, &QTimer::timeout, this, [this] { tmr_SMS_Timer(); });
    connect(&tmrGPRS, &QTimer::timeout, this, [this] { tmrGPRS_Timer(); });
    connect(&tmr_CallStatus, &QTimer::timeout, this, [this] { tmr_CallStatus_Timer(); });
    connect(&tmrDuration, &QTimer::timeout, this, [this] { tmrDuration_Timer(); });
    connect(&tmrLinkWatch, &QTimer::timeout, this, [this] { tmrLinkWatch_Timer(); });

    buildUi();
    const std::pair<QToolButton*, void (frmPanel::*)()> clicks[] = {{ssrContact, &frmPanel::ssrContact_Click},
                                                                    {ssrSMS, &frmPanel::ssrSMS_Click},
                                                                    {ssrPhone, &frmPanel::ssrPhone_Click},
                                                                    {ssrSetting, &frmPanel::ssrSetting_Click},
                                                                    {ssrInternet, &frmPanel::ssrInternet_Click},
                                                                    {ssrEmail, &frmPanel::ssrEmail_Click},
                                                                    {ssrFax, &frmPanel::ssrFax_Click},
                                                                    {ssrCallData, &frmPanel::ssrCallData_Click},
                                                                    {lblExit, &frmPanel::lblExit_Click},
                                                                    {lblHelp, &frmPanel::lblHelp_Click},
                                                                    {lblMinimize, &frmPanel::lblMinimize_Click},
                                                                    {lblNewFolder, &frmPanel::lblNewFolder_Click},
                                                                    {lblDeleteFolder, &frmPanel::lblDeleteFolder_Click},
                                                                    {ssrCopy, &frmPanel::Panel_EditCopyProc},
                                                                    {ssrCut, &frmPanel::Panel_EditCutProc},
                                                                    {ssrPaste, &frmPanel::Panel_EditPasteProc}};
    for (const auto& [button, handler] : clicks) connect(button, &QToolButton::clicked, this, handler);
    connectCompose();
    for (QToolButton* b : {ssrCopy, ssrCut, ssrPaste, ssrPrintSMS, ssrPrintBC}) b->setEnabled(true);
    connect(ssrPrintSMS, &QToolButton::clicked, this,
            [this] { Panel_Print(Get_Text(m_ctx, QStringLiteral("STA_PRINT_SMS"))); });
    connect(ssrPrintBC, &QToolButton::clicked, this,
            [this] { Panel_Print(Get_Text(m_ctx, QStringLiteral("STA_PRINT_BUSINESS_CARD"))); });
    connect(chkDByte, &QCheckBox::clicked, this, [this] { chkDByte_Click(); });
    for (QPushButton* b : {lblBCPhoneData, lblOffTelData, lblMobileNoData, lblHomeTelData})
        connect(b, &QPushButton::clicked, this, [this, b] { Panel_BusinessCardShowPhoneNo(b->text()); });
    connectCallControls();
    // A node is shown when it becomes the selected one, by a click, the arrow keys or a screen
    // reader's action; a click on the node already shown shows it again (the inbox reads the
    // modem's new messages), as do Enter and a double click.
    connect(tvwSMSPhone, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = tvwSMSPhone->selectedItems();
        if (m_buildingTree || selected.size() != 1) return;
        // Only a mouse press is followed by a click on the same node.
        m_nodeJustShown = QApplication::mouseButtons() & Qt::LeftButton
                              ? selected.first()->data(0, Qt::UserRole).toString()
                              : QString();
        tvwSMSPhone_NodeClick(selected.first());
    });
    connect(tvwSMSPhone, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (std::exchange(m_nodeJustShown, QString()) != node->data(0, Qt::UserRole).toString())
            tvwSMSPhone_NodeClick(node);
    });
    connect(tvwSMSPhone, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* node) { tvwSMSPhone_NodeClick(node); });
    connect(tvwSMSPhone, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
        const QString key = node->data(0, Qt::UserRole).toString();
        if (m_buildingTree || !key.endsWith(QLatin1String("SMS"))) return;
        // The end of an in-place edit: the folder keeps the name typed.
        sms_folder_rename(m_ctx, key.chopped(3).toInt(), node->text(0));
        if (m_listCode == smsFolderBox(key.chopped(3).toInt())) {
            m_listTitle = node->text(0);
            lblListViewTitle->setText(m_listTitle);
        }
    });
    connect(tvwSMSPhone->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_renaming = false; });
    connect(lvwDetail, &QTreeView::clicked, this, [this](const QModelIndex& i) { lvwDetail_ItemClick(i.row()); });
    // The arrow keys and a screen reader select a row without a click: one row selected is shown.
    connect(lvwDetail->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = lvwDetail->selectionModel()->selectedRows();
        if (rows.size() == 1) lvwDetail_ItemClick(rows.first().row());
    });
    connect(lvwDetail, &QTreeView::activated, this, [this](const QModelIndex& i) { lvwDetail_ItemClick(i.row()); });
    connect(lvwDetail->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvwDetail_ColumnClick(c); });

    // The modem's unsolicited codes come in through the receive event while the panel is idle.
    Modem(m_ctx).connectReceiveEvent();
    m_ctx.modemUi = unowned<ModemUi>(this);
    m_ctx.callPanel = unowned<CallPanel>(this);
    ModemSMS::of(m_ctx).ui = unowned<SmsUi>(this);
}

frmPanel::~frmPanel() {
    if (m_ctx.modemUi.get() == static_cast<ModemUi*>(this)) m_ctx.modemUi.reset();
    if (m_ctx.callPanel.get() == static_cast<CallPanel*>(this)) m_ctx.callPanel.reset();
    if (m_ctx.gclsSMSCommands && m_ctx.gclsSMSCommands->ui.get() == static_cast<SmsUi*>(this))
        m_ctx.gclsSMSCommands->ui = std::make_shared<SmsUi>();
}

void frmPanel::trace(int step) {
    gFunct_TraceLine(m_ctx, QStringLiteral("frmPanel: %1").arg(step), 2);
}

void frmPanel::message(const QString& key, int style) {
    gFunct_DispMsg(m_ctx, Get_Text(m_ctx, key), style, 1);
}

void frmPanel::Form_Load() {
    try {
        trace(1);
        static const QHash<QString, QString> kLanguageNames{
            {QStringLiteral("THAI"), QStringLiteral("Thai")},
            {QStringLiteral("HEBREW"), QStringLiteral("Hebrew")},
            {QStringLiteral("CH"), QStringLiteral("Chinese (Simplified)")},
            {QStringLiteral("CHT"), QStringLiteral("Chinese (Traditional)")}};
        lblLanguage->setText(kLanguageNames.value(m_ctx.gstrLanguageCode));
        trace(2);
        loadPictures();
        trace(3);
        Panel_DisableControls(true);
        trace(4);
        applyTexts();
        trace(5);
        chkDByte->setChecked(m_ctx.gclsSetting && m_ctx.gclsSetting->DoubleByte() != 0);
        trace(6);
        SetWindowCharSet(m_ctx, this);
        QFont bold = lvwDetail->font();
        bold.setBold(true);
        lvwModel->setBoldFont(bold);
        setLayoutDirection(m_ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
        trace(7);
        tmr_SMS.start();
        m_mode = QStringLiteral("M");
        Panel_EnableDisable(false);
        m_loaded = true;
        trace(8);
    } catch (const std::exception& e) {
        gFunct_TraceLine(m_ctx, QStringLiteral("#Error @ frmPanel: ") + QString::fromUtf8(e.what()), 0);
        gFunct_TraceLine(m_ctx, QStringLiteral("frmPanel terminates with error"), 0);
        gFunct_DispMsg(m_ctx, QStringLiteral("Error. ZEPH terminates abnormally."), Prompter::Critical, 1);
        if (endProgram) endProgram();
    }
}

void frmPanel::Timer1_Timer() {
    TimerState timer1{Timer1.isActive(), Timer1.interval()};
    TimerState gprs{tmrGPRS.isActive(), tmrGPRS.interval()};
    LoadingSequence(m_ctx).Timer1_Timer(m_loading, timer1, gprs);
    setTimer(Timer1, timer1);
    setTimer(tmrGPRS, gprs);
}

void frmPanel::tmr_SMS_Timer() {
    tmr_SMS.stop();
    // The SIM is listed in PDU mode, which the loading sequence switches on.
    if (!loadingDone() && m_ctx.gintModemState == 0) {
        tmr_SMS.start();
        return;
    }
    bool listed = true;
    if (m_ctx.gintModemState == 0) {
        ModemSMS& sms = ModemSMS::of(m_ctx);
        sms.Modem_ReloadAllSMS();
        listed = sms.Global_EndOfSMSList();
    }
    // Only the inbox shows what was listed. The user may have gone to another box or started
    // writing meanwhile: neither is taken away from them.
    if (m_mode == QLatin1String("M") && m_listCode == QLatin1String("IBX")) Panel_ScreenInit(m_listCode);
    if (listed) setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    // Once the SIM is listed, new messages come by their indications; ticking on would only
    // wipe what the user is writing. A SIM that cannot list is tried a few times, each failure
    // being told; the inbox node tries again.
    if (!listed && ++m_smsListFailures < kSmsListTries) tmr_SMS.start();
}

void frmPanel::tmrGPRS_Timer() {
    if (m_linkWatch.isLost()) return;
    TimerState gprs{tmrGPRS.isActive(), tmrGPRS.interval()};
    Network(m_ctx).tmrGPRS_Timer(gprs);
    setTimer(tmrGPRS, gprs);
}

void frmPanel::lblExit_Click() {
    if (m_terminated) return;
    m_terminated = true;
    if (m_ctx.gintModemState != 0) {
        Melody(m_ctx).Global_ClosePCBuzzle();
        if (m_ctx.db) m_ctx.db->CloseDB();
        if (endProgram) endProgram();
        return;
    }
    ModemInit(m_ctx).Modem_CloseModem();
    m_shuttingDown = true;
    Panel_Terminate();
}

void frmPanel::Panel_Terminate() {
    if (m_shuttingDown) TZ__send_wait(m_ctx, QStringLiteral("ATH\r"), 0);
    Melody(m_ctx).Global_ClosePCBuzzle();
    if (m_ctx.db) {
        if (!m_ctx.gclsSIMContact) m_ctx.gclsSIMContact = std::make_shared<clsWMContact>(m_ctx);
        // The SIM's phonebook is read again at the next start; its copy must not outlive the run.
        m_ctx.gclsSIMContact->DeleteDB(QStringLiteral("SIM"));
        m_ctx.db->CloseDB();
    }
    for (QTimer* t : {&Timer1, &tmr_SMS, &tmrGPRS, &tmr_CallStatus, &tmrDuration, &tmrLinkWatch}) t->stop();
    close();
    if (endProgram) endProgram();
}

// The title bar's close, Alt+F4 and the session's end close the window: the program ends as
// through Exit, with the modem's defaults restored and the SIM's phonebook copy removed.
void frmPanel::closeEvent(QCloseEvent* event) {
    if (m_loaded) lblExit_Click();
    QWidget::closeEvent(event);
}

void frmPanel::lblHelp_Click() {
    if (openUserManual(m_ctx)) return;
    message(QStringLiteral("HELP_CD"), Prompter::Information);
}

void frmPanel::lblMinimize_Click() {
    showMinimized();
}

void frmPanel::chkDByte_Click() {
    if (m_ctx.gclsSetting) m_ctx.gclsSetting->setDoubleByte(chkDByte->isChecked() ? 1 : 0);
}

void frmPanel::setCommand(const QString& control, std::function<void()> command) {
    auto* widget = findChild<QAbstractButton*>(control);
    if (!widget) return;
    const bool first = !m_commands.contains(control);
    m_commands.insert(control, std::move(command));
    if (first)
        connect(widget, &QAbstractButton::clicked, this, [this, control] {
            if (const auto& c = m_commands.value(control)) c();
        });
    widget->setEnabled(bool(m_commands.value(control)));
}

// Launchers.

QList<QToolButton*> frmPanel::launchers() const {
    return {ssrContact, ssrSMS, ssrPhone, ssrSetting, ssrInternet, ssrEmail, ssrFax, ssrCallData};
}

bool frmPanel::hasAction(QToolButton* button) const {
    if (button == ssrContact) return bool(openContacts);
    if (button == ssrCallData) return bool(openCallRegisters);
    if (button == ssrSetting) return bool(openSettings);
    if (button == ssrInternet) return bool(startInternet);
    if (button == ssrEmail) return bool(startEmail);
    if (button == ssrFax) return bool(startFax);
    return true;
}

void frmPanel::setLauncherEnabled(QToolButton* button, bool enabled) {
    button->setEnabled(enabled && hasAction(button));
}

void frmPanel::readSimPhonebookSizes() {
    if (m_ctx.gintModemState == 0) Phonebook(m_ctx).Global_ReloadSIMPhoneBook();
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
}

void frmPanel::ssrSMS_Click() {
    m_mode = QStringLiteral("M");
    for (QWidget* w : {lblNewFolder, lblDeleteFolder}) w->setVisible(true);
    Panel_EnableDisable(false);
}

void frmPanel::ssrPhone_Click() {
    m_mode = QStringLiteral("P");
    for (QWidget* w : {lblNewFolder, lblDeleteFolder}) w->setVisible(false);
    readSimPhonebookSizes();
    Panel_EnableDisable(true);
}

void frmPanel::ssrContact_Click() {
    readSimPhonebookSizes();
    if (openContacts) openContacts();
}

void frmPanel::ssrCallData_Click() {
    readSimPhonebookSizes();
    if (openCallRegisters) openCallRegisters();
}

void frmPanel::ssrSetting_Click() {
    if (openSettings) openSettings();
}

void frmPanel::ssrInternet_Click() {
    if (startInternet) startInternet();
}

void frmPanel::ssrEmail_Click() {
    if (startEmail) startEmail();
}

void frmPanel::ssrFax_Click() {
    if (startFax) startFax();
}

void frmPanel::Panel_DisableControls(bool withCallData) {
    for (QToolButton* b : launchers())
        if (b != ssrCallData || withCallData) b->setEnabled(false);
    lvwDetail->setEnabled(false);
    tvwSMSPhone->setEnabled(false);
}

void frmPanel::Panel_EnableControls(bool withCallData) {
    for (QToolButton* b : launchers())
        if (b != ssrCallData || withCallData) setLauncherEnabled(b, true);
    lvwDetail->setEnabled(true);
    tvwSMSPhone->setEnabled(true);
}

void frmPanel::applyModemStateToLaunchers(bool forLoading) {
    const int16_t state = m_ctx.gintModemState;
    if (state == 0) return;
    for (QToolButton* b : {ssrSetting, ssrInternet, ssrEmail, ssrFax}) b->setEnabled(false);
    if (forLoading) {
        for (QToolButton* b : {ssrContact, ssrSMS}) setLauncherEnabled(b, true);
        lvwDetail->setEnabled(true);
        tvwSMSPhone->setEnabled(true);
    }
    if (state == 1)
        ssrPhone->setEnabled(false);
    else if (forLoading)
        setLauncherEnabled(ssrPhone, true);
}

void frmPanel::loadedReady() {
    // The SIM's contacts name the messages and stand for recipients from the start, not only
    // once a phonebook view has read them.
    Phonebook(m_ctx).Global_ReloadSIMPhoneBook();
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    Panel_EnableControls(true);
    tmrLinkWatch.start();
}

void frmPanel::tmrLinkWatch_Timer() {
    m_linkWatch.tick();
}

// While the modem is away the panel works as without one: the stored messages and contacts
// stay usable, the modem's launchers rest.
void frmPanel::linkLost() {
    tmrGPRS.stop();
    applyModemStateToLaunchers(true);
    setLauncherEnabled(ssrCallData, false);  // the registers live on the SIM
}

void frmPanel::linkBack() {
    if (m_ctx.gintModemState != 0) {
        applyModemStateToLaunchers(true);
        return;
    }
    Panel_EnableControls(true);
    tmrGPRS.start(kLinkBackGprsMs);
    if (m_mode == QLatin1String("M") && m_listCode == QLatin1String("IBX")) Panel_ScreenInit(m_listCode);
}

void frmPanel::loadedWithoutModem() {
    applyModemStateToLaunchers(true);
}

void frmPanel::loadedWithoutSIM() {
    applyModemStateToLaunchers(true);
}

// What the modem services show.

void frmPanel::setStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->setAccessibleName(text);
    setWindowTitle(QStringLiteral("Modem - ") + text);
    lblStatus->repaint();
}

void frmPanel::Global_ShowPanelStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->setAccessibleName(text);
    setWindowTitle(QStringLiteral("Modem...-") + text);
}

void frmPanel::setStorageFullText(const QString& text) {
    lblSMSFull->setText(text);
}

int frmPanel::antennaIndex(const QString& strength) {
    bool ok = false;
    const int value = strength.trimmed().toInt(&ok);
    if (!ok) return 0;
    if (value >= 0 && value <= 4) return 1;
    if (value >= 5 && value <= 9) return 2;
    if (value >= 10 && value <= 17) return 3;
    if (value >= 18 && value <= 31) return 4;
    return 0;
}

void frmPanel::Panel_PaintAntenna(const QString& strength) {
    m_antenna = antennaIndex(strength);
    picAntenna->setPixmap(m_antennaPictures[m_antenna]);
    picAntenna->setToolTip(strength.trimmed());
}

void frmPanel::setOperatorName(const QString& name) {
    lblNetOperName->setText(name);
}

void frmPanel::showGPRS(bool visible) {
    imgGPRS->setVisible(visible);
}

void frmPanel::restorePointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool frmPanel::Global_PlayPCBuzzle(const QString& header) {
    // A machine without sound logs the failure and still lists the new message.
    Melody(m_ctx).Global_PlayPCBuzzle(header);
    return true;
}

bool frmPanel::refreshInbox() {
    if (m_listCode != QLatin1String("IBX")) return true;
    const bool listed = Panel_ScreenInit(m_listCode);
    // Recorded, so that a start can be followed to the SIM's messages shown.
    gFunct_TraceLine(m_ctx, QStringLiteral("frmPanel: inbox listed"), 1);
    return listed;
}

// The call controls.

QString frmPanel::numberBox() const {
    return txtPhoneNo->text();
}

void frmPanel::setNumberBox(const QString& text) {
    // The status refresh writes the box at every tick; only a change reaches it, so a number
    // typed for a second call stays.
    if (text == m_numberShown) return;
    m_numberShown = text;
    txtPhoneNo->setText(text);
}

void frmPanel::focusNumberBox() {
    txtPhoneNo->setFocus();
}

void frmPanel::setDuration(const QString& text) {
    lblDuration->setText(text);
}

void frmPanel::startDurationTimer() {
    tmrDuration.start();
}

void frmPanel::stopDurationTimer() {
    tmrDuration.stop();
}

void frmPanel::showCallControls() {
    fraDialPad->setVisible(true);
}

void frmPanel::Panel_BusinessCardShowPhoneNo(const QString& number) {
    txtPhoneNo->setText(number.trimmed());
}

// Window events.

void frmPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_loaded) Form_Resize();
}

void frmPanel::Form_Resize() {
    // The layouts size the panes; the tree is rebuilt for the mode, keeping the node chosen,
    // unless a folder's name is being typed.
    if (m_renaming) return;
    const QTreeWidgetItem* selected = selectedNode();
    const QString key = selected ? selected->data(0, Qt::UserRole).toString() : QString();
    Panel_PrepareTreeView(Get_Text(m_ctx, m_mode == QLatin1String("P")
                                              ? QStringLiteral("FRMPANEL_tvwSMSPhone_simphonebook")
                                              : QStringLiteral("STA_INBOX")));
    m_buildingTree = true;
    if (QTreeWidgetItem* node = findNode(key)) tvwSMSPhone->setCurrentItem(node);
    m_buildingTree = false;
}

bool frmPanel::event(QEvent* event) {
    // The contacts window and the editors change the phonebooks under the list shown.
    if (event->type() == QEvent::WindowActivate && m_loaded && !isMessageList(m_listCode) && m_ctx.db &&
        databaseStamp(*m_ctx.db) != m_listStamp)
        Panel_ScreenInit(m_listCode);
    return QWidget::event(event);
}

bool frmPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == tvwSMSPhone) {
            lblDeleteFolder_Click();
            return true;
        }
        if (watched == lvwDetail) {
            Panel_EditDeleteProc();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dm

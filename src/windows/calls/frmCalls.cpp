/*
 * Shows the modem's missed, received and last-dialled registers as three pages of a PagedWindow
 * that share one frame. Choosing a page maps its title to a storage and slot count, marks the
 * phonebook busy and starts a modem listing through Phonebook. tmrLoad then polls every kLoadMs
 * until the listing ends or kLoadTicks polls pass, and clsWMContact::LoadToPhoneList fills the
 * rows. The Delete key removes one entry and cmdDeleteAll a whole storage, while a double-click
 * hands the number to dialNumber. Form_Unload sets the modem back to SIM storage.
 */
#include "frmCalls.h"

#include "gsm/Phonebook.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/PanelListModel.h"
#include "shell/SetWindowCharSet.h"
#include "store/clsWMContact.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace dm {

namespace {

constexpr int kLoadMs = 2000;
// The listing gets 21 polls 2 s apart, about 42 s in all. The 21st poll makes m_loadTicks reach
// 21, which is no longer below kLoadTicks, so it reports the error.
constexpr int kLoadTicks = 21;
constexpr int kDeleteKey = 46;
constexpr int kSerialIdleSecs = 3;
// The SIM storage name with its quotes, as AT+CPBS takes it and as strCurrPhoneBook records it.
const QString kSim = QStringLiteral("\"SM\"");

// Column order of lvwDetail; addItem fills the cells in this order, name first.
enum Column { kName, kPhoneNo, kPhoneLoc, kPhoneIndex };

}  // namespace

frmCalls::frmCalls(Deskmate& ctx, QWidget* parent) : PagedWindow(ctx, QStringLiteral("frmCalls"), parent) {
    tmrLoad.setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad.setSingleShot(true);
    connect(&tmrLoad, &QTimer::timeout, this, [this] { tmrLoad_Timer(); });
    m_frame = buildRegisterFrame();
    Calls_PrepareTreeView();
    // A click on the register shown reads it again; a click on another shows it (the frame's
    // own change of page), once.
    tvwSetting->viewport()->installEventFilter(this);
    connect(tvwSetting, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // std::exchange clears the flag as it reads it, so one press gives at most one reload.
        if (std::exchange(m_pressedOnShown, false)) tvwSetting_NodeClick(node);
    });
    // Three short names: the list gets the room.
    if (auto* splitter = findChild<QSplitter*>()) splitter->setSizes({180, width() - 180});
}

QWidget* frmCalls::buildRegisterFrame() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraRegister"));
    lvwDetail = new QTreeWidget(frame);
    lvwDetail->setObjectName(QStringLiteral("lvwDetail"));
    lvwDetail->setRootIsDecorated(false);
    lvwDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter takes the Delete key before the tree's own key handling does.
    lvwDetail->installEventFilter(this);
    lblHint = new QLabel(frame);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    cmdDeleteAll = new QPushButton(frame);
    cmdDeleteAll->setObjectName(QStringLiteral("cmdDeleteAll"));
    cmdClose = new QPushButton(frame);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDeleteAll);
    buttons->addWidget(cmdClose);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(lvwDetail, 1);
    v->addWidget(lblHint);
    v->addLayout(buttons);
    // Only a double-click dials: Enter, or a single click where the desktop activates items
    // with one, must not call anybody.
    connect(lvwDetail, &QTreeWidget::itemDoubleClicked, this, [this] { lvwDetail_DblClick(); });
    connect(cmdDeleteAll, &QPushButton::clicked, this, [this] { Calls_DeletePhoneRec(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    return frame;
}

void frmCalls::Form_Load() {
    setWindowTitle(text("CALLDATAREGISTER"));
    setTitle(text("CALLS_select_a_register"));
    lblHint->setText(text("DBL_CLICK_TO_MAKE_CALL"));
    lvwDetail->setToolTip(lblHint->text());
    cmdDeleteAll->setText(text("FRMCALLS_cmdDeleteAll"));
    cmdClose->setText(text("FRMCALLS_cmdClose"));
    tvwSetting->setAccessibleName(text("CALLS_select_a_register"));
    // The frame is the settings window's: its caption names the tree the registers hang in.
    tvwSetting->setAccessibleDescription(text("SETTINGS_modem_setting"));
    lvwDetail->setAccessibleName(text("CALLDATAREGISTER"));
    for (QPushButton* b : {cmdDeleteAll, cmdClose}) b->setAccessibleName(b->text());
    Calls_PrepareListView();
    tvwSetting->setCurrentItem(nullptr);
    m_frame->hide();
    m_register.clear();
    m_storage.clear();
    cmdDeleteAll->setEnabled(false);
    SetWindowCharSet(m_ctx, this);
}

// The register is found by comparing the page title with each register's translated text, so the
// title must match one exactly. For example, the missed-call title gives storage "MC" with
// intMissCallPhoneLocCnt. With no modem the count is 0.
bool frmCalls::registerFor(const QString& title, Register& out) const {
    const clsWMModem* modem = m_ctx.gclsModem.get();
    const Register registers[] = {
        {"SETTINGS_missed_call", QStringLiteral("\"MC\""), modem ? modem->intMissCallPhoneLocCnt : 0},
        {"SETTINGS_received_call", QStringLiteral("\"RC\""), modem ? modem->intRecvCallPhoneLocCnt : 0},
        {"SETTINGS_call_list", QStringLiteral("\"LD\""), modem ? modem->intLastDialPhoneLocCnt : 0}};
    for (const Register& r : registers) {
        if (title == Get_Text(m_ctx, QLatin1String(r.textKey))) {
            out = r;
            return true;
        }
    }
    return false;
}

void frmCalls::Calls_PrepareTreeView() {
    for (const auto& [key, textKey] :
         {std::pair{"6X", "SETTINGS_missed_call"}, {"7X", "SETTINGS_received_call"}, {"8X", "SETTINGS_call_list"}})
        addPage(QLatin1String(key), text(textKey), m_frame, [this] { Calls_ShowPhoneList(title()); });
}

void frmCalls::Calls_PrepareListView() {
    lvwDetail->clear();
    lvwDetail->setHeaderLabels({text("FRMPANEL_lvwDetail_name"), text("FRMPANEL_lvwDetail_phoneno"),
                                text("FRMPANEL_lvwDetail_loc"), text("FRMPANEL_lvwDetail_index")});
    lvwDetail->setColumnWidth(kName, 150);
    lvwDetail->setColumnWidth(kPhoneNo, 130);
    // The index on the modem is what a deletion names; the user does not need to see it.
    lvwDetail->setColumnHidden(kPhoneIndex, true);
}

void frmCalls::clearItems() {
    lvwDetail->clear();
}

void frmCalls::addItem(const QString& name, const QStringList& subItems) {
    auto* item = new QTreeWidgetItem(lvwDetail);
    const QStringList cells = QStringList{name} + subItems;
    // Each cell shows its text in its own direction (a number stays "+44..." in Hebrew); the
    // text itself is kept for dialling and deleting.
    for (int c = 0; c < cells.size(); ++c) {
        item->setText(c, isolated(cells.at(c)));
        item->setData(c, Qt::UserRole, cells.at(c));
    }
}

void frmCalls::Calls_ShowPhoneList(const QString& title) {
    tmrLoad.stop();
    lvwDetail->clear();
    setTitle(text("MSG_LOADING"));
    Register reg;
    if (!registerFor(title, reg)) {
        // On an unknown title, m_register, m_storage and the delete button stay as they were, and
        // the title stays on the loading text.
        gFunct_DispMsg(m_ctx, text("MBOX_INVALID_PHONE_STORAGE") + QStringLiteral(" (") + title + u')',
                       Prompter::Exclamation, 1);
        return;
    }
    m_register = title;
    m_storage = reg.storage;
    cmdDeleteAll->setEnabled(true);
    // The call-status timer keeps off the line while the register comes in.
    m_ctx.gblnPhoneBookBusy = true;
    // The busy flag is cleared here on failure, in tmrLoad_Timer on end or timeout, and in
    // Form_Unload.
    if (!Phonebook(m_ctx).Global_InitPhoneList(reg.storage, reg.count)) {
        m_ctx.gblnPhoneBookBusy = false;
        setTitle(text("MSG_LOAD_PHONE_BOOK_ERROR"));
        return;
    }
    m_loadTicks = 0;
    // Resetting the count gives each new listing its own full kLoadTicks allowance.
    tmrLoad.start(kLoadMs);
}

void frmCalls::tmrLoad_Timer() {
    tmrLoad.stop();
    if (Phonebook(m_ctx).Global_EndOfPhoneList()) {
        m_ctx.gblnPhoneBookBusy = false;
        // The contact object is created on first use and kept in the context for later listings.
        if (!m_ctx.gclsCallContact) m_ctx.gclsCallContact = std::make_shared<clsWMContact>(m_ctx);
        m_ctx.gclsCallContact->LoadToPhoneList(*this, true);
        setTitle(m_register);
        modemUi(m_ctx).setStatus(text("STA_READY"));
        return;
    }
    if (++m_loadTicks < kLoadTicks) {
        tmrLoad.start(kLoadMs);
        return;
    }
    m_ctx.gblnPhoneBookBusy = false;
    // After the last poll the list stays empty, and only the title reports the error.
    setTitle(text("MSG_LOAD_PHONE_BOOK_ERROR"));
}

bool frmCalls::confirmDelete() {
    return m_ctx.prompter->messageBox(text("MBOX_CONFIRM_DELETE_PHONEREC"), Prompter::Question | Prompter::YesNo,
                                      text("VANTOR_DESKMATE")) == Prompter::Yes;
}

void frmCalls::lvwDetail_KeyDown(int keyCode) {
    if (keyCode != kDeleteKey || m_storage.isEmpty()) return;
    QTreeWidgetItem* item = lvwDetail->currentItem();
    if (!item || !confirmDelete()) return;
    // The index is the modem's own, read back from its listing; only its number goes out.
    const int index = item->data(kPhoneIndex, Qt::UserRole).toString().trimmed().toInt();
    // The cell holds the modem's slot number. A blank or non-numeric cell gives 0 from toInt, and
    // nothing is deleted.
    if (index < 1) return;
    // A SIM listing still coming in is taken first; the storage is chosen for this delete, and
    // remembered, so that the SIM's own writes select "SM" again.
    Phonebook(m_ctx).finishPendingList();
    TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CPBS=") + m_storage + u'\r', kSerialIdleSecs);
    if (m_ctx.gclsModem) m_ctx.gclsModem->strCurrPhoneBook = m_storage;
    // AT+CPBW with an index and no number is the standard way to erase that slot.
    TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CPBW=") + QString::number(index) + u'\r', kSerialIdleSecs);
    // The register is read again so the list matches the modem after the deletion.
    Calls_ShowPhoneList(m_register);
}

void frmCalls::Calls_DeletePhoneRec() {
    if (m_storage.isEmpty() || !confirmDelete()) return;
    // Unlike a single delete, the list here is only cleared, not read again.
    Phonebook(m_ctx).Modem_DelCalls(m_storage);
    lvwDetail->clear();
    gFunct_DispMsg(m_ctx, text("MBOX_DEL_PHONE_REC_OK"), Prompter::Information, 1);
}

void frmCalls::lvwDetail_DblClick() {
    const QTreeWidgetItem* item = lvwDetail->currentItem();
    // The number comes from the phone column's UserRole: the raw text, without the display
    // wrapping.
    if (item && dialNumber) dialNumber(item->data(kPhoneNo, Qt::UserRole).toString());
}

void frmCalls::Form_Unload() {
    tmrLoad.stop();
    m_ctx.gblnPhoneBookBusy = false;
    clsWMModem* modem = m_ctx.gclsModem.get();
    // The storage is set back only when another one is selected, and the record changes only if
    // the modem accepted the switch.
    if (modem && modem->strCurrPhoneBook != kSim) {
        if (Phonebook(m_ctx).Modem_SetPhoneStorage(kSim))
            modem->strCurrPhoneBook = kSim;
        else
            gFunct_DispMsg(m_ctx, text("MBOX_SET_PHONE_STORAGE_ERR"), Prompter::Exclamation, 1);
    }
    if (showPanel) showPanel();
}

void frmCalls::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

bool frmCalls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tvwSetting->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QTreeWidgetItem* node = tvwSetting->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A press on empty space, or before any page is shown, counts as not on the shown page.
        m_pressedOnShown = node && !currentKey().isEmpty() && node->data(0, Qt::UserRole).toString() == currentKey();
    }
    if (watched == lvwDetail && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        lvwDetail_KeyDown(kDeleteKey);
        // Returning true consumes the Delete key, so the tree does not also act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dm

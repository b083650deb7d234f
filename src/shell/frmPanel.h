#pragma once

#include "gsm/CallPanel.h"
#include "gsm/LinkWatch.h"
#include "gsm/LoadingSequence.h"
#include "gsm/SmsUi.h"
#include "link/ModemUi.h"
#include "shell/Conversations.h"
#include "shell/PanelListModel.h"
#include "store/ContactViews.h"
#include "store/MessageSearch.h"
#include "store/clsWMSMS.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace dm {

struct Deskmate;
struct SMSRecord;
class clsWMSMS;
class ConversationView;

// The program's main window: message boxes, folders and phonebooks, the detail pane, the
// status line, the signal picture and the call controls. It is what the modem services show
// their results on.
class frmPanel : public QWidget, public ModemUi, public SmsUi, public CallPanel, public BusinessCardView {
  public:
    explicit frmPanel(Deskmate& ctx, QWidget* parent = nullptr);
    ~frmPanel() override;

    // Set-up of the window's views, texts and pictures for the language.
    void Form_Load();

    // The loading sequence, one step per tick; start-up starts Timer1 at 100 ms.
    QTimer Timer1;
    void Timer1_Timer();
    bool loadingDone() const { return m_loading.step == LoadingState::kDone; }
    // The message timer: the SIM's messages are listed once the modem is ready.
    QTimer tmr_SMS;
    void tmr_SMS_Timer();
    QTimer tmrGPRS;
    void tmrGPRS_Timer();
    QTimer tmr_CallStatus;
    void tmr_CallStatus_Timer();
    QTimer tmrDuration;
    void tmrDuration_Timer();
    // Watches the modem's port once it is ready: an unplugged modem is noticed and taken back.
    QTimer tmrLinkWatch;
    void tmrLinkWatch_Timer();
    void linkLost() override;
    void linkBack() override;

    // Exit: the close sequence when the modem is usable, then Panel_Terminate.
    void lblExit_Click() override;
    void Panel_Terminate();
    void lblHelp_Click();
    void lblMinimize_Click();
    // Ends the program; tests replace it.
    std::function<void()> endProgram;

    // The windows and programs the launchers open, set before loading ends; a launcher whose
    // hook is empty stays disabled.
    std::function<void()> openContacts;
    std::function<void()> openCallRegisters;
    std::function<void()> openSettings;
    std::function<void()> startInternet;
    std::function<void()> startEmail;
    std::function<void()> startFax;
    // A service code typed in the dial box ("*100#") goes here instead of being dialled.
    std::function<void(const QString&)> sendServiceCode;
    // The commands of the message, card and call panes that other windows' code carries out,
    // by control name ("ssrSendMsg", "ssrDelete", "lblRejectCall", ...); the control is
    // enabled once its command is set.
    void setCommand(const QString& control, std::function<void()> command);

    void ssrContact_Click();
    void ssrSMS_Click();
    void ssrPhone_Click();
    void ssrSetting_Click();
    void ssrInternet_Click();
    void ssrEmail_Click();
    void ssrFax_Click();
    void ssrCallData_Click();

    // Busy mode: launchers and views off while a long modem operation runs; withCallData
    // also takes ssrCallData.
    void Panel_DisableControls(bool withCallData);
    void Panel_EnableControls(bool withCallData);

    // Views.
    void Panel_PrepareTreeView(const QString& title);
    bool Panel_PrepareListView(const QString& code);
    bool Panel_ScreenInit(const QString& code);
    void Panel_EnableDisable(bool phonebook);
    void Panel_ShowDetail(int row);
    void Global_ClearPanelDisplay();
    void tvwSMSPhone_NodeClick(QTreeWidgetItem* node);
    void lvwDetail_ItemClick(int row) { Panel_ShowDetail(row); }
    void lvwDetail_ColumnClick(int column);
    // Makes the node the selected one and shows its list.
    void showNode(QTreeWidgetItem* node);
    QString mode() const { return m_mode; }
    // Picture index of a signal strength: 99 and anything unknown 0, then 1 to 4 by level.
    static int antennaIndex(const QString& strength);
    int shownAntenna() const { return m_antenna; }
    void Form_Resize();

    // Folders.
    void lblNewFolder_Click();
    void lblDeleteFolder_Click();

    // Edit commands on txtMsg.
    void Panel_EditCopyProc();
    void Panel_EditCutProc();
    void Panel_EditPasteProc();
    void Panel_EditDeleteProc();

    // Printing: kind is the text of STA_PRINT_SMS or of STA_PRINT_BUSINESS_CARD.
    void Panel_Print(const QString& kind);

    void chkDByte_Click();
    void Panel_BusinessCardShowPhoneNo(const QString& number);

    // Writing, sending and filing messages (frmPanelCompose.cpp).
    void ssrSendMsg_Click();
    void ssrNewMsg_Click();
    void ssrReply_Click();
    void ssrForward_Click();
    void cmdSMSTo_Click();
    void txtSMSNo_KeyPress();
    // The counter under txtMsg; a text typed past what three 7-bit or six UCS2 parts hold is cut.
    void txtMsg_Change();
    void Panel_Save();
    void Panel_DelSMSList();
    bool Panel_DelSMSfromPC(const QString& id, const QString& box);
    void ssrExportSMS_Click();
    bool Panel_SendBusinessCard();
    void ssrSendBusinessCard_Click();
    // Messages of a box or folder (source) dropped on a tree node, named by their number and
    // location ({id, loc}): copied into a folder from the boxes, moved between folders; the
    // boxes refuse them. False when nothing was filed.
    bool tvwSMSPhone_DropMessages(QTreeWidgetItem* node, const QString& source, const QList<QStringList>& messages);
    // Stores a number as a new contact in the editor the panel opens for it; true when one was
    // saved. The reader's sender and the dial box offer it once it is set.
    void setContactSaver(std::function<bool(const QString& number)> saver);
    void cmdSaveContact_Click();
    void lblSaveContact_Click();
    // The phonebook opened to pick recipients: their names or numbers, none when cancelled.
    // cmdSMSTo is enabled once it is set.
    void setRecipientPicker(std::function<QStringList()> picker);

  private:
    void connectCompose();
    // A message as the list names it. Rows move when a message arrives while a question is
    // open; the number and location do not, so handlers take these before they ask.
    struct MessageRef {
        QString id;
        QString loc;
    };
    QList<MessageRef> selectedMessages() const;
    // The list that holds a message of the box now: the SIM's in memory, or the box read
    // again from the database into stored.
    clsWMSMS* listHolding(const QString& box, const QString& loc, clsWMSMS& stored) const;
    // Whether there is a modem to speak to now; a port that went away is noticed here rather
    // than by a send that waits for it.
    bool modemUsable();
    // Sends the text to every recipient of txtSMSNo; the number of sends that failed, or -1
    // when nothing could be sent. completedBox: tell the user about a send without failure.
    int sendToRecipients(const QString& text, bool completedBox);
    // The list, the stored record and the whole text behind a row of a message list.
    clsWMSMS* messageListOf(int row) const;
    const SMSRecord* recordOfRow(int row) const;
    QString messageTextOfRow(int row) const;
    std::function<QStringList()> pickRecipients;
    std::function<bool(const QString&)> saveContact;
    void saveAsContact(const QString& number);
    // A message shown for reading, which the counter counts but does not cut.
    void showMessageText(const QString& text);
    bool m_cutting = false;  // txtMsg is being cut to what the sender takes
    bool m_reading = false;

  public:
    // ModemUi and SmsUi (one status line for both).
    void setStatus(const QString& text) override;
    void Panel_PaintAntenna(const QString& strength) override;
    void setOperatorName(const QString& name) override;
    void showGPRS(bool visible) override;
    void restorePointer() override;
    void loadedReady() override;
    void loadedWithoutModem() override;
    void loadedWithoutSIM() override;
    void Global_ShowPanelStatus(const QString& text) override;
    void setStorageFullText(const QString& text) override;
    bool Global_PlayPCBuzzle(const QString& header) override;
    QString currentListCode() const override { return m_listCode; }
    bool refreshInbox() override;

    // CallPanel.
    QString numberBox() const override;
    void setNumberBox(const QString& text) override;
    void focusNumberBox() override;
    void setDuration(const QString& text) override;
    void startDurationTimer() override;
    void stopDurationTimer() override;
    void showCallControls() override;

    // The call controls' own handlers (frmPanelCalls.cpp). The call options window, opened from
    // lblModemPhone while the modem lists a call.
    std::function<void()> openCallOptions;
    // Green: answers a call ringing in, else dials the number, or redials with none.
    void lblMakeCall_Click();
    // Red: ends or refuses the call, or only refreshes the status when no call is known.
    void lblRejectCall_Click();
    void lblModemPhone_Click();
    // A keypad key: a DTMF tone during a conversation, else a digit of the number.
    void Panel_DTMFTone(const QString& key);
    // A number from another window (a call register) dialled by the green button's rules.
    void Panel_DialNumber(const QString& number);
    QList<QPushButton*> keypadKeys() const;

  private:
    void connectCallControls();
    bool callKnown() const;
    bool ringingIn() const;
    QString m_numberShown;    // what the status refresh last wrote into the number box
    bool m_callSeen = false;  // a refresh ran for a call; one more follows its end

  public:
    // The conversations node and the search box over the list (frmPanelConversations.cpp).
    static constexpr QLatin1StringView kConversationsCode{"CONV"};
    // The search waits for a pause in the typing, then filters the list shown.
    QTimer tmrSearch;
    void tmrSearch_Timer();
    void showConversation(int row);
    QLineEdit* txtSearch = nullptr;
    ConversationView* conversationView = nullptr;

  private:
    QLineEdit* buildSearchBox(QWidget* parent);
    QWidget* buildConversationView(QWidget* parent);
    void applySearchTexts();
    QString searchText() const;
    // Every message, read again after the list was filled from the stores.
    const MessageSearch& messageIndex();
    void filterMessages(QList<SMSListItem>& items, const QString& box);
    void filterContacts(QList<PanelListModel::Row>& rows) const;
    void showConversationPane(const QString& code);
    bool fillConversations();
    bool conversationReply(const QString& number, const QString& text);
    MessageSearch m_search;
    bool m_searchStale = true;
    QList<Conversation> m_conversations;

  public:
    // BusinessCardView.
    void setBusinessCard(const BusinessCardFields& card) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Coming back to the panel from another window shows what that window changed.
    bool event(QEvent* event) override;

  private:
    // Widget building (frmPanelLayout.cpp).
    void buildUi();
    QWidget* buildHeader();
    QWidget* buildLaunchers();
    QWidget* buildTreeColumn();
    QWidget* buildListColumn();
    QWidget* buildDetailColumn();
    QWidget* buildStatusLine();
    QFrame* buildMessagePane();
    QFrame* buildBusinessCard();
    QFrame* buildDialPad();
    QToolButton* launcher(const char* name, const char* captionKey);
    QToolButton* commandButton(const char* name, const char* tipKey);
    void applyTexts();
    void loadPictures();
    QPixmap picture(const QString& relativePath) const;
    QIcon nodeIcon(const QString& name) const;

    // Launchers and their states.
    QList<QToolButton*> launchers() const;
    bool hasAction(QToolButton* button) const;
    void setLauncherEnabled(QToolButton* button, bool enabled);
    void applyModemStateToLaunchers(bool forLoading);
    void readSimPhonebookSizes();

    // Tree and list helpers.
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& icon);
    QTreeWidgetItem* findNode(const QString& key) const;
    // Address-book folders: node key and list code are the folder's ID followed by "FOLDER".
    static constexpr QLatin1StringView kAddressBookSuffix{"FOLDER"};
    static bool isAddressBookFolder(const QString& code) { return code.endsWith(kAddressBookSuffix); }
    void addAddressBookFolders(QTreeWidgetItem* parent, const QString& parentID);
    QTreeWidgetItem* selectedNode() const;
    bool isMessageList(const QString& code) const;
    void sortByDate(Qt::SortOrder order);
    // The list's rows from the stores; a failed load leaves the list empty.
    bool fillMessages(const QString& code);
    bool fillPhonebook(const QString& code);
    void markRead(int row);
    void showMessage(int row);
    void showContact(int row);

    // Printing bodies.
    void Panel_PrintSMS();
    void Panel_PrintBusinessCard();

    void trace(int step);
    void message(const QString& key, int style);

  public:
    // Controls, named as the tests and screenshots find them.
    QLabel* imgbkgnd_en = nullptr;
    QLabel* lblLanguage = nullptr;
    QToolButton* lblExit = nullptr;
    QToolButton* lblHelp = nullptr;
    QToolButton* lblMinimize = nullptr;
    QToolButton* ssrContact = nullptr;
    QToolButton* ssrSMS = nullptr;
    QToolButton* ssrPhone = nullptr;
    QToolButton* ssrSetting = nullptr;
    QToolButton* ssrInternet = nullptr;
    QToolButton* ssrEmail = nullptr;
    QToolButton* ssrFax = nullptr;
    QToolButton* ssrCallData = nullptr;
    QTreeWidget* tvwSMSPhone = nullptr;
    QTreeView* lvwDetail = nullptr;
    PanelListModel* lvwModel = nullptr;
    QLabel* lblListViewTitle = nullptr;
    QToolButton* lblNewFolder = nullptr;
    QToolButton* lblDeleteFolder = nullptr;
    QCheckBox* chkDByte = nullptr;
    QLabel* lblPhoneBook = nullptr;
    QLabel* picAntenna = nullptr;
    QLabel* lblNetOperName = nullptr;
    QLabel* imgGPRS = nullptr;
    QLabel* lblStatusCap = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblSMSFull = nullptr;
    // Message pane.
    QFrame* fraTopBarSMS = nullptr;
    QFrame* fraSMS = nullptr;
    QToolButton* ssrSendMsg = nullptr;
    QToolButton* ssrNewMsg = nullptr;
    QToolButton* ssrForward = nullptr;
    QToolButton* ssrReply = nullptr;
    QToolButton* ssrCopy = nullptr;
    QToolButton* ssrCut = nullptr;
    QToolButton* ssrPaste = nullptr;
    QToolButton* ssrDelete = nullptr;
    QToolButton* ssrPrintSMS = nullptr;
    QToolButton* ssrSave = nullptr;
    QToolButton* ssrExportSMS = nullptr;
    QLineEdit* txtSMSNo = nullptr;
    QPushButton* cmdSMSTo = nullptr;
    QPushButton* cmdSaveContact = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    QLabel* lblSMSFrom = nullptr;
    QLabel* lblSMSRecvTime = nullptr;
    QLabel* lblMsgCounter = nullptr;
    QLabel* lblReplySMSNo = nullptr;
    QComboBox* cbEncoding = nullptr;
    // Business-card pane.
    QFrame* fraTopBarBC = nullptr;
    QFrame* fraBusinessCard = nullptr;
    QLabel* lblBusinessCard = nullptr;
    QToolButton* ssrSendBusinessCard = nullptr;
    QToolButton* ssrPrintBC = nullptr;
    QToolButton* ssrExport = nullptr;
    QLabel* lblBCName = nullptr;
    QLabel* lblBCPhoneNo = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblOffTel = nullptr;
    QLabel* lblOffFax = nullptr;
    QLabel* lblMobileNo = nullptr;
    QLabel* lblHomeTel = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblBCNameData = nullptr;
    QPushButton* lblBCPhoneData = nullptr;
    QLabel* lblCompanyData = nullptr;
    QPushButton* lblOffTelData = nullptr;
    QLabel* lblOffFaxData = nullptr;
    QPushButton* lblMobileNoData = nullptr;
    QPushButton* lblHomeTelData = nullptr;
    QLabel* lblEmailData = nullptr;
    QLabel* lblURLData = nullptr;
    // Call controls.
    QFrame* fraDialPad = nullptr;
    QLineEdit* txtPhoneNo = nullptr;
    QPushButton* lblMakeCall = nullptr;
    QPushButton* lblRejectCall = nullptr;
    QPushButton* lblKeypad = nullptr;
    QPushButton* lblModemPhone = nullptr;
    QPushButton* lblSaveContact = nullptr;
    QLabel* lblDuration = nullptr;

  private:
    Deskmate& m_ctx;
    LoadingState m_loading;
    LinkWatch m_linkWatch;
    QString m_mode = QStringLiteral("M");
    QString m_listCode = QStringLiteral("IBX");
    QString m_listTitle;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_loaded = false;
    bool m_shuttingDown = false;
    bool m_terminated = false;  // the exit routine ran; closing again does nothing
    bool m_buildingTree = false;
    bool m_renaming = false;   // a new folder's name is being typed
    QVariantList m_listStamp;  // the database as the phonebook list shown was read from it
    QString m_nodeJustShown;   // key of the node a selection showed, which its click need not show again
    int m_antenna = 0;
    int m_smsListFailures = 0;
    QPixmap m_antennaPictures[5];
    QHash<QString, std::function<void()>> m_commands;
};

}  // namespace dm

// The panel's widgets and their layout, texts and pictures.
#include "PanelListModel.h"
#include "frmPanel.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dm {

namespace {

// Sizes of the original window are in twips, 15 to a pixel.
constexpr int px(int twips) {
    // Integer division truncates: 600 twips give 40 pixels, 2600 give 173.
    return twips / 15;
}

constexpr QSize kLauncherIcon{40, 40};

// The dial pad's keys, two rows of six.
const char* const kKeypad[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
// The twelve keys wrap at six columns into two rows; the dial pad's other widgets span the same
// six columns.
constexpr int kKeypadColumns = 6;

// "5" becomes "lblKey5", and "*" and "#" get word names; keypadKeys finds the buttons by these
// names, so both must use this one function.
QString keypadKeyName(const QString& key) {
    if (key == QLatin1String("*")) return QStringLiteral("lblKeyStar");
    if (key == QLatin1String("#")) return QStringLiteral("lblKeyHash");
    return QStringLiteral("lblKey") + key;
}

// Sets the object name and returns the widget with its own type, so creation and naming fit in one
// expression; loadPictures finds the launchers by these names.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Signal bars drawn when the antenna pictures are not there: level 0 has none lit.
QPixmap drawnAntenna(int level) {
    QPixmap pm(36, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    for (int i = 0; i < 4; ++i) {
        const int h = 6 + 6 * i;
        p.fillRect(QRect(2 + 9 * i, 24 - h, 6, h), i < level ? QColor(0x2e, 0x7d, 0x32) : QColor(0xbd, 0xbd, 0xbd));
    }
    return pm;
}

}  // namespace

// The path is relative to the program folder; a missing or unreadable file gives a null pixmap,
// which every caller tests with isNull.
QPixmap frmPanel::picture(const QString& relativePath) const {
    const QString path = QDir(m_ctx.programFolder).filePath(relativePath);
    // The skins are PNG data under a .bin name, so the format is named.
    QPixmap pm;
    if (QFile::exists(path)) pm.load(path, "PNG");
    return pm;
}

// A picture file under pictures/nodes wins; otherwise the desktop theme's icon for the node is
// used, and a name not in the table looks up an empty theme name.
QIcon frmPanel::nodeIcon(const QString& name) const {
    const QPixmap pm = picture(QStringLiteral("pictures/nodes/%1.png").arg(name));
    if (!pm.isNull()) return QIcon(pm);
    static const QHash<QString, QString> kThemed{
        {QStringLiteral("inbox"), QStringLiteral("mail-inbox")},
        {QStringLiteral("outbox"), QStringLiteral("mail-outbox")},
        {QStringLiteral("drafts"), QStringLiteral("document-edit")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("conversations"), QStringLiteral("mail-message")},
        {QStringLiteral("simphonebook"), QStringLiteral("media-flash")},
        {QStringLiteral("pcphonebook"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("addressbook"), QStringLiteral("x-office-address-book")}};
    return QIcon::fromTheme(kThemed.value(name));
}

QToolButton* frmPanel::launcher(const char* name, const char* captionKey) {
    // A plain button: it springs back after its action, and a screen reader's press opens its
    // window (a toggle button would only offer to stay pressed).
    auto* b = named(new QToolButton(this), name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(kLauncherIcon);
    // applyTexts reads this key to set the caption, tooltip and accessible name once the texts are
    // loaded.
    b->setProperty("captionKey", QLatin1String(captionKey));
    // Starts disabled; the button stays greyed until something else enables it.
    b->setEnabled(false);
    return b;
}

// Text-only command button; applyTexts finds it through its captionKey and sets its text, tooltip
// and accessible name from it.
QToolButton* frmPanel::commandButton(const char* name, const char* tipKey) {
    auto* b = named(new QToolButton(this), name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setProperty("captionKey", QLatin1String(tipKey));
    b->setEnabled(false);
    return b;
}

QWidget* frmPanel::buildHeader() {
    auto* w = named(new QWidget(this), "fraHeader");
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    imgbkgnd_en = named(new QLabel(w), "imgbkgnd_en");
    // 40 pixels; loadPictures also scales the skin to this height, so changing it resizes the
    // header picture.
    imgbkgnd_en->setMinimumHeight(px(600));
    lblLanguage = named(new QLabel(w), "lblLanguage");
    lblHelp = named(new QToolButton(w), "lblHelp");
    lblMinimize = named(new QToolButton(w), "lblMinimize");
    lblExit = named(new QToolButton(w), "lblExit");
    h->addWidget(imgbkgnd_en);
    h->addWidget(lblLanguage);
    // The stretch pushes the help, minimize and exit buttons to the right edge.
    h->addStretch(1);
    for (QToolButton* b : {lblHelp, lblMinimize, lblExit}) {
        b->setAutoRaise(true);
        h->addWidget(b);
    }
    return w;
}

QWidget* frmPanel::buildLaunchers() {
    auto* w = named(new QWidget(this), "fraLaunchers");
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    ssrContact = launcher("ssrContact", "FRMPANEL_ssrContact");
    ssrSMS = launcher("ssrSMS", "FRMPANEL_ssrSMS");
    ssrPhone = launcher("ssrPhone", "FRMPANEL_ssrPhone");
    ssrSetting = launcher("ssrSetting", "FRMPANEL_ssrSetting");
    ssrInternet = launcher("ssrInternet", "FRMPANEL_ssrInternet");
    ssrEmail = launcher("ssrEmail", "FRMPANEL_ssrEmail");
    ssrFax = launcher("ssrFax", "FRMPANEL_ssrFax");
    ssrCallData = launcher("ssrCallData", "FRMPANEL_ssrCallData");
    for (QToolButton* b : launchers()) h->addWidget(b);
    h->addStretch(1);
    return w;
}

QWidget* frmPanel::buildTreeColumn() {
    auto* w = named(new QWidget(this), "fraTree");
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    tvwSMSPhone = named(new QTreeWidget(w), "tvwSMSPhone");
    tvwSMSPhone->setHeaderHidden(true);
    // Renaming a node starts only from the platform's edit key, not from a click or double click.
    tvwSMSPhone->setEditTriggers(QAbstractItemView::EditKeyPressed);
    tvwSMSPhone->setMinimumWidth(px(2600));
    // Keys and events of the tree go through the panel's eventFilter first.
    tvwSMSPhone->installEventFilter(this);
    lblPhoneBook = named(new QLabel(w), "lblPhoneBook");
    lblNewFolder = named(new QToolButton(w), "lblNewFolder");
    lblDeleteFolder = named(new QToolButton(w), "lblDeleteFolder");
    for (QToolButton* b : {lblNewFolder, lblDeleteFolder}) {
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    chkDByte = named(new QCheckBox(w), "chkDByte");
    auto* signal = new QHBoxLayout;
    picAntenna = named(new QLabel(w), "picAntenna");
    imgGPRS = named(new QLabel(w), "imgGPRS");
    imgGPRS->setVisible(false);
    signal->addWidget(picAntenna);
    signal->addWidget(imgGPRS);
    signal->addStretch(1);
    lblNetOperName = named(new QLabel(w), "lblNetOperName");
    lblNetOperName->setWordWrap(true);
    v->addWidget(lblPhoneBook);
    // The tree takes the column's spare height; the labels and buttons below keep their own.
    v->addWidget(tvwSMSPhone, 1);
    v->addWidget(lblNewFolder);
    v->addWidget(lblDeleteFolder);
    v->addWidget(chkDByte);
    v->addLayout(signal);
    v->addWidget(lblNetOperName);
    return w;
}

// The list column stacks the title, the search box and the list; the list takes the spare height.
QWidget* frmPanel::buildListColumn() {
    auto* w = named(new QWidget(this), "fraList");
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    lblListViewTitle = named(new QLabel(w), "lblListViewTitle");
    QFont title = lblListViewTitle->font();
    title.setBold(true);
    lblListViewTitle->setFont(title);
    lvwDetail = named(new QTreeView(w), "lvwDetail");
    // The model is parented to the view, so Qt deletes it with the view.
    lvwModel = new PanelListModel(lvwDetail);
    lvwDetail->setModel(lvwModel);
    lvwDetail->setRootIsDecorated(false);
    lvwDetail->setUniformRowHeights(true);  // keeps a list of thousands of rows quick
    lvwDetail->setAllColumnsShowFocus(true);
    lvwDetail->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Clickable headers with a sort indicator; fillConversations clears the indicator for its own
    // order.
    lvwDetail->header()->setSectionsClickable(true);
    lvwDetail->header()->setSortIndicatorShown(true);
    lvwDetail->setMinimumWidth(px(4340));
    lvwDetail->installEventFilter(this);
    v->addWidget(lblListViewTitle);
    v->addWidget(buildSearchBox(w));
    v->addWidget(lvwDetail, 1);
    return w;
}

// Builds two frames, the command bar and the reader, but returns only the reader; the bar is
// reached through fraTopBarSMS, so this must run before that member is used.
QFrame* frmPanel::buildMessagePane() {
    fraTopBarSMS = named(new QFrame(this), "fraTopBarSMS");
    auto* bar = new QGridLayout(fraTopBarSMS);
    bar->setContentsMargins(0, 0, 0, 0);
    ssrSendMsg = commandButton("ssrSendMsg", "FRMPANEL_ssrSendMsg");
    ssrNewMsg = commandButton("ssrNewMsg", "FRMPANEL_ssrNewMsg");
    ssrForward = commandButton("ssrForward", "FRMPANEL_ssrForward");
    ssrReply = commandButton("ssrReply", "FRMPANEL_ssrReply");
    ssrSave = commandButton("ssrSave", "FRMPANEL_ssrSave");
    ssrDelete = commandButton("ssrDelete", "FRMPANEL_ssrDelete");
    ssrCopy = commandButton("ssrCopy", "FRMPANEL_ssrCopy");
    ssrCut = commandButton("ssrCut", "FRMPANEL_ssrCut");
    ssrPaste = commandButton("ssrPaste", "FRMPANEL_ssrPaste");
    ssrPrintSMS = commandButton("ssrPrintSMS", "FRMPANEL_ssrPrintSMS");
    ssrExportSMS = commandButton("ssrExportSMS", "EXPORT_SMS");
    // Four to a row, so the reader leaves the list its room.
    const QList<QToolButton*> commands{ssrNewMsg, ssrReply, ssrForward, ssrSendMsg,  ssrSave,     ssrDelete,
                                       ssrCopy,   ssrCut,   ssrPaste,   ssrPrintSMS, ssrExportSMS};
    // Row i / 4, column i % 4: eleven buttons fill rows 0 and 1 and three cells of row 2,
    // ssrExportSMS at index 10 landing in row 2, column 2.
    for (int i = 0; i < commands.size(); ++i) bar->addWidget(commands[i], i / 4, i % 4);

    fraSMS = named(new QFrame(this), "fraSMS");
    auto* v = new QVBoxLayout(fraSMS);
    v->setContentsMargins(0, 0, 0, 0);
    auto* to = new QHBoxLayout;
    cmdSMSTo = named(new QPushButton(fraSMS), "cmdSMSTo");
    cmdSMSTo->setEnabled(false);
    txtSMSNo = named(new QLineEdit(fraSMS), "txtSMSNo");
    to->addWidget(cmdSMSTo);
    to->addWidget(txtSMSNo, 1);
    lblSMSFrom = named(new QLabel(fraSMS), "lblSMSFrom");
    cmdSaveContact = named(new QPushButton(fraSMS), "cmdSaveContact");
    cmdSaveContact->setEnabled(false);
    auto* from = new QHBoxLayout;
    from->addWidget(lblSMSFrom, 1);
    from->addWidget(cmdSaveContact);
    lblSMSRecvTime = named(new QLabel(fraSMS), "lblSMSRecvTime");
    lblReplySMSNo = named(new QLabel(fraSMS), "lblReplySMSNo");
    lblReplySMSNo->setVisible(false);
    txtMsg = named(new QPlainTextEdit(fraSMS), "txtMsg");
    // Tab moves focus out of the editor instead of typing a tab character.
    txtMsg->setTabChangesFocus(true);
    auto* counter = new QHBoxLayout;
    cbEncoding = named(new QComboBox(fraSMS), "cbEncoding");
    cbEncoding->setVisible(false);
    lblMsgCounter = named(new QLabel(fraSMS), "lblMsgCounter");
    counter->addWidget(cbEncoding);
    counter->addStretch(1);
    counter->addWidget(lblMsgCounter);
    v->addLayout(to);
    v->addLayout(from);
    v->addWidget(lblSMSRecvTime);
    v->addWidget(txtMsg, 1);
    v->addLayout(counter);
    return fraSMS;
}

// Like buildMessagePane, builds the bar and the card but returns only the card; the bar is reached
// through fraTopBarBC.
QFrame* frmPanel::buildBusinessCard() {
    fraTopBarBC = named(new QFrame(this), "fraTopBarBC");
    auto* bar = new QHBoxLayout(fraTopBarBC);
    bar->setContentsMargins(0, 0, 0, 0);
    ssrSendBusinessCard = commandButton("ssrSendBusinessCard", "ssrSendBusinessCard");
    ssrPrintBC = commandButton("ssrPrintBC", "ssrPrintBC");
    ssrExport = commandButton("ssrExport", "SAVE_PHONEBOOK_CONTACTS");
    for (QToolButton* b : {ssrSendBusinessCard, ssrPrintBC, ssrExport}) bar->addWidget(b);
    bar->addStretch(1);

    fraBusinessCard = named(new QFrame(this), "fraBusinessCard");
    fraBusinessCard->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(fraBusinessCard);
    lblBusinessCard = named(new QLabel(fraBusinessCard), "lblBusinessCard");
    QFont title = lblBusinessCard->font();
    title.setBold(true);
    lblBusinessCard->setFont(title);
    g->addWidget(lblBusinessCard, 0, 0, 1, 2);
    // Captions are plain labels; values are selectable, wrapping labels.
    const auto caption = [this](const char* name) { return named(new QLabel(fraBusinessCard), name); };
    const auto value = [this](const char* name) {
        auto* l = named(new QLabel(fraBusinessCard), name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setWordWrap(true);
        return l;
    };
    // The numbers are buttons: a click puts the number in the dial pad.
    const auto number = [this](const char* name) {
        auto* b = named(new QPushButton(fraBusinessCard), name);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 0;"));
        return b;
    };
    lblBCName = caption("lblBCName");
    lblBCNameData = value("lblBCNameData");
    lblBCPhoneNo = caption("lblBCPhoneNo");
    lblBCPhoneData = number("lblBCPhoneData");
    lblCompany = caption("lblCompany");
    lblCompanyData = value("lblCompanyData");
    lblOffTel = caption("lblOffTel");
    lblOffTelData = number("lblOffTelData");
    lblOffFax = caption("lblOffFax");
    lblOffFaxData = value("lblOffFaxData");
    lblMobileNo = caption("lblMobileNo");
    lblMobileNoData = number("lblMobileNoData");
    lblHomeTel = caption("lblHomeTel");
    lblHomeTelData = number("lblHomeTelData");
    lblEmail = caption("lblEmail");
    lblEmailData = value("lblEmailData");
    lblURL = caption("lblURL");
    lblURLData = value("lblURLData");
    const QList<std::pair<QLabel*, QWidget*>> rows{
        {lblBCName, lblBCNameData},   {lblBCPhoneNo, lblBCPhoneData}, {lblCompany, lblCompanyData},
        {lblOffTel, lblOffTelData},   {lblOffFax, lblOffFaxData},     {lblMobileNo, lblMobileNoData},
        {lblHomeTel, lblHomeTelData}, {lblEmail, lblEmailData},       {lblURL, lblURLData}};
    for (int i = 0; i < rows.size(); ++i) {
        // Linking each caption to its value lets applyTexts name the value after the caption, and
        // lets a mnemonic in the caption move focus to the value.
        rows[i].first->setBuddy(rows[i].second);
        g->addWidget(rows[i].first, i + 1, 0);
        g->addWidget(rows[i].second, i + 1, 1);
    }
    // The value column takes the spare width.
    g->setColumnStretch(1, 1);
    // An empty row after the last pair, row 10 for nine pairs, absorbs spare height so the pairs
    // stay at the top.
    g->setRowStretch(int(rows.size()) + 1, 1);
    return fraBusinessCard;
}

QFrame* frmPanel::buildDialPad() {
    fraDialPad = named(new QFrame(this), "fraDialPad");
    fraDialPad->setFrameShape(QFrame::StyledPanel);
    fraDialPad->setLayoutDirection(Qt::LeftToRight);  // a keypad reads 1-2-3 from the left everywhere
    auto* g = new QGridLayout(fraDialPad);
    txtPhoneNo = named(new QLineEdit(fraDialPad), "txtPhoneNo");
    txtPhoneNo->setLayoutDirection(Qt::LeftToRight);  // "+44..." in the Hebrew window too
    lblMakeCall = named(new QPushButton(fraDialPad), "lblMakeCall");
    lblRejectCall = named(new QPushButton(fraDialPad), "lblRejectCall");
    lblKeypad = named(new QPushButton(fraDialPad), "lblKeypad");
    lblModemPhone = named(new QPushButton(fraDialPad), "lblModemPhone");
    lblDuration = named(new QLabel(fraDialPad), "lblDuration");
    lblModemPhone->setEnabled(false);
    lblSaveContact = named(new QPushButton(fraDialPad), "lblSaveContact");
    lblSaveContact->setEnabled(false);
    // Row 0: the number field spans four of the six columns, the keypad button the last two; row 1
    // holds three buttons two columns wide each.
    g->addWidget(txtPhoneNo, 0, 0, 1, kKeypadColumns - 2);
    g->addWidget(lblKeypad, 0, kKeypadColumns - 2, 1, 2);
    g->addWidget(lblMakeCall, 1, 0, 1, 2);
    g->addWidget(lblRejectCall, 1, 2, 1, 2);
    g->addWidget(lblModemPhone, 1, 4, 1, 2);
    int i = 0;
    for (const char* k : kKeypad) {
        const QString key = QLatin1String(k);
        auto* b = new QPushButton(key, fraDialPad);
        b->setObjectName(keypadKeyName(key));
        b->setAccessibleName(key);
        // Keys of one character need no button's usual width: the pad that appears when a call
        // rings fits in the room of the reader above it and leaves the list its width.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Minimum width is the width of "00" plus two line heights, enough for one character with
        // room around it.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 2 * b->fontMetrics().height());
        // Key i goes to row 2 + i / 6 and column i % 6; "0", at index 10, lands in row 3, column
        // 4.
        g->addWidget(b, 2 + i / kKeypadColumns, i % kKeypadColumns);
        ++i;
    }
    // Row 4, below both rows of keys: the call duration is centred over four columns, the save
    // button takes the last two.
    g->addWidget(lblDuration, 4, 0, 1, kKeypadColumns - 2, Qt::AlignHCenter);
    g->addWidget(lblSaveContact, 4, kKeypadColumns - 2, 1, 2);
    return fraDialPad;
}

// Returns the keys in kKeypad order; findChild gives null for a key whose button is not found
// under the dial pad.
QList<QPushButton*> frmPanel::keypadKeys() const {
    QList<QPushButton*> keys;
    for (const char* k : kKeypad) keys.append(fraDialPad->findChild<QPushButton*>(keypadKeyName(QLatin1String(k))));
    return keys;
}

// Stacks the message bar and reader, the card bar and card, the dial pad and the conversation
// view; only the message bar and reader start visible, as buildConversationView hides the
// conversation view.
QWidget* frmPanel::buildDetailColumn() {
    auto* w = named(new QWidget(this), "fraDetail");
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    // The return value is not needed: both frames are read back from the members just filled.
    buildMessagePane();
    v->addWidget(fraTopBarSMS);
    v->addWidget(fraSMS, 1);
    buildBusinessCard();
    v->addWidget(fraTopBarBC);
    v->addWidget(fraBusinessCard, 1);
    v->addWidget(buildDialPad());
    v->addWidget(buildConversationView(w), 1);
    for (QWidget* hidden : {static_cast<QWidget*>(fraTopBarBC), static_cast<QWidget*>(fraBusinessCard),
                            static_cast<QWidget*>(fraDialPad)})
        hidden->setVisible(false);
    return w;
}

QWidget* frmPanel::buildStatusLine() {
    auto* w = named(new QWidget(this), "fraStatus");
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    lblStatusCap = named(new QLabel(w), "lblStatusCap");
    lblStatus = named(new QLabel(w), "lblStatus");
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatusCap->setBuddy(lblStatus);
    lblSMSFull = named(new QLabel(w), "lblSMSFull");
    Label4 = named(new QLabel(w), "Label4");
    h->addWidget(lblStatusCap);
    h->addWidget(lblStatus, 1);
    h->addWidget(lblSMSFull);
    h->addWidget(Label4);
    return w;
}

// The three columns share spare width 1 : 4 : 2 and start at 173, 600 and 400 pixels; none can be
// collapsed to nothing by dragging the splitter.
void frmPanel::buildUi() {
    auto* v = new QVBoxLayout(this);
    v->addWidget(buildHeader());
    v->addWidget(buildLaunchers());
    auto* split = named(new QSplitter(Qt::Horizontal, this), "splPanes");
    split->addWidget(buildTreeColumn());
    split->addWidget(buildListColumn());
    split->addWidget(buildDetailColumn());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 2);
    // With px, 2600, 9000 and 6000 twips give 173, 600 and 400 pixels.
    split->setSizes({px(2600), px(9000), px(6000)});
    split->setChildrenCollapsible(false);
    v->addWidget(split, 1);
    v->addWidget(buildStatusLine());
    // Wider than the original window: today's fonts need the room the old 8-point face did not.
    resize(px(2600 + 9000 + 6000 + 300), px(10500));
}

// Sets every caption from the text table; it dereferences the widgets, so it must run after
// buildUi.
void frmPanel::applyTexts() {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    for (QToolButton* b : launchers()) {
        const QString caption = Get_Text(m_ctx, b->property("captionKey").toString());
        b->setText(caption);
        b->setToolTip(caption);
        b->setAccessibleName(caption);
    }
    // Every other tool button with a captionKey, which here means the command buttons; launchers
    // are already done above, and buttons without a key get their text below.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        const QString key = b->property("captionKey").toString();
        if (key.isEmpty() || launchers().contains(b)) continue;
        b->setText(Get_Text(m_ctx, key));
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
    }
    // Also sets the search hint and the conversation view's own texts.
    applySearchTexts();
    lblHelp->setText(text("FRMPANEL_lblHelp"));
    lblMinimize->setText(text("FRMPANEL_lblMinimize"));
    lblExit->setText(text("FRMPANEL_lblExit"));
    lblListViewTitle->setText(text("FRMPANEL_lblListViewTitle"));
    lblNewFolder->setText(text("CREATE_NEW_FOLDER"));
    lblDeleteFolder->setText(text("DELETE_FOLDER"));
    chkDByte->setText(text("DOUBLE_BYTE"));
    lblPhoneBook->setText(text("PHONE_BOOK"));
    lblNetOperName->setText(text("FRMPANEL_lblNetOperName"));
    lblStatusCap->setText(text("FRMPANEL_lblStatusCa"));
    cmdSMSTo->setText(text("FRMPANEL_cmdSMSTo"));
    lblSMSFrom->setText(text("FRMPANEL_lblSMSFrom"));
    lblSMSRecvTime->setText(text("FRMPANEL_lblSMSRecvTime"));
    lblBusinessCard->setText(text("BIZCARD_title"));
    lblBCName->setText(text("BIZCARD_name"));
    lblBCPhoneNo->setText(text("BIZCARD_phone"));
    lblCompany->setText(text("BIZCARD_company_name"));
    lblOffTel->setText(text("BIZCARD_office_tel"));
    lblOffFax->setText(text("BIZCARD_office_fax"));
    lblMobileNo->setText(text("BIZCARD_mobile_tel"));
    lblHomeTel->setText(text("BIZCARD_home_tel"));
    lblEmail->setText(text("BIZCARD_email"));
    lblURL->setText(text("BIZCARD_url"));
    lblMakeCall->setText(text("FRMPANEL_lblMakeCall"));
    lblRejectCall->setText(text("FRMPANEL_lblRejectCall"));
    lblKeypad->setText(text("FRMPANEL_lblclear"));
    lblModemPhone->setText(text("FRMPANEL_lblModemPhone"));
    for (QPushButton* b : {cmdSaveContact, lblSaveContact}) b->setText(text("FRMPANEL_SAVE_AS_CONTACT"));
    // Controls without a caption of their own are named after the label beside them.
    tvwSMSPhone->setAccessibleName(lblPhoneBook->text());
    lvwDetail->setAccessibleName(lblListViewTitle->text());
    txtMsg->setAccessibleName(text("FRMPANEL_lvwDetail_message"));
    txtSMSNo->setAccessibleName(cmdSMSTo->text());
    txtPhoneNo->setAccessibleName(text("FRMPANEL_lvwDetail_phoneno"));
    // The status line reads as its text (set with it), the caption describing it.
    lblStatus->setAccessibleName(lblStatusCap->text());
    lblStatus->setAccessibleDescription(lblStatusCap->text());
    picAntenna->setAccessibleName(text("FRMPANEL_picAntenna"));
    imgGPRS->setAccessibleName(QStringLiteral("GPRS"));
    // The card's values are named after their captions.
    for (QLabel* caption : fraBusinessCard->findChildren<QLabel*>())
        if (QWidget* value = caption->buddy()) value->setAccessibleName(caption->text());
    for (QToolButton* b : {lblHelp, lblMinimize, lblExit, lblNewFolder, lblDeleteFolder})
        b->setAccessibleName(b->text());
    for (QPushButton* b :
         {cmdSMSTo, lblMakeCall, lblRejectCall, lblKeypad, lblModemPhone, cmdSaveContact, lblSaveContact})
        b->setAccessibleName(b->text());
    chkDByte->setAccessibleName(chkDByte->text());
}

// The language code picks the skin and the picture folder; any code other than CHT or CH falls
// back to the English ones.
void frmPanel::loadPictures() {
    const QString& lang = m_ctx.gstrLanguageCode;
    QString skin = QStringLiteral("tz.enpanel.bin");
    QString store = QStringLiteral("english");
    if (lang == QLatin1String("CHT")) {
        skin = QStringLiteral("tz.tchpanel.bin");
        store = QStringLiteral("tchinese");
    } else if (lang == QLatin1String("CH")) {
        skin = QStringLiteral("tz.chpanel.bin");
        store = QStringLiteral("chinese");
    }
    const QPixmap bkgnd = picture(skin);
    if (bkgnd.isNull()) {
        // Without the skin the header still says whose window this is.
        QFont big = imgbkgnd_en->font();
        big.setBold(true);
        big.setPointSize(big.pointSize() + 6);
        imgbkgnd_en->setFont(big);
        imgbkgnd_en->setText(QStringLiteral("Deskmate"));
    } else {
        // Scaled to the header's 40-pixel minimum height, keeping the aspect ratio.
        imgbkgnd_en->setPixmap(bkgnd.scaledToHeight(imgbkgnd_en->minimumHeight(), Qt::SmoothTransformation));
    }
    static const std::pair<const char*, const char*> kKeys[] = {
        {"ssrContact", "contact"},   {"ssrSMS", "message"}, {"ssrPhone", "phone"}, {"ssrSetting", "settings"},
        {"ssrInternet", "internet"}, {"ssrEmail", "email"}, {"ssrFax", "fax"},     {"ssrCallData", "calldata"}};
    for (const auto& [name, key] : kKeys) {
        // Found by the object names given in buildLaunchers; the names here must match them.
        auto* b = findChild<QToolButton*>(QLatin1String(name));
        const QString base = QStringLiteral("pictures/%1/%2").arg(store, QLatin1String(key));
        const QPixmap up = picture(base + QStringLiteral(".png"));
        const QPixmap down = picture(base + QStringLiteral("-down.png"));
        QIcon icon;
        // A missing picture is left out of the icon; with both missing the button keeps its text
        // caption.
        if (!up.isNull()) icon.addPixmap(up, QIcon::Normal, QIcon::Off);
        if (!down.isNull()) icon.addPixmap(down, QIcon::Active, QIcon::Off);  // under the pointer
        b->setIcon(icon);
        // The pictures carry the caption in the language: shown whole, without a second caption.
        if (!up.isNull()) {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(up.size());
        }
    }
    // Five signal levels, 0 to 4; m_antenna indexes this array, so it must stay in that range.
    for (int i = 0; i < 5; ++i) {
        const QPixmap pm = picture(QStringLiteral("pictures/antenna%1.png").arg(i));
        // Files are scaled to the 24-pixel height of the drawn bars, so both kinds look alike.
        m_antennaPictures[i] = pm.isNull() ? drawnAntenna(i) : pm.scaledToHeight(24, Qt::SmoothTransformation);
    }
    picAntenna->setPixmap(m_antennaPictures[m_antenna]);
    const QPixmap gprs = picture(QStringLiteral("pictures/gprs.png"));
    // Without its picture the GPRS mark falls back to text.
    if (gprs.isNull())
        imgGPRS->setText(QStringLiteral("GPRS"));
    else
        imgGPRS->setPixmap(gprs.scaledToHeight(24, Qt::SmoothTransformation));
    lblNewFolder->setIcon(nodeIcon(QStringLiteral("folder")));
    lblDeleteFolder->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
}

}  // namespace dm

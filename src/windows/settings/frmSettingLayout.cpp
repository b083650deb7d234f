/*
 * Builds the settings window's pages in code. Each page is a QFrame with a vertical layout, topped
 * by a save toolbar whose action calls that page's Setting_Save routine, and filled with labels,
 * sliders, radio-button groups, combo boxes and line edits. The other frmSetting files read and
 * write these widgets through the member pointers assigned here, so those pointers are valid only
 * once buildPages has run. buildPages registers seven pages with addPage, pairing each built frame
 * with a lambda that calls its Setting_Show routine. Widgets get object names equal to their
 * member names and accessible names from their captions or labels, and the helpers label, button,
 * page and options keep that naming uniform.
 */
#include "DialupEntries.h"
#include "MessageCentreBox.h"
#include "frmSetting.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "shell/SetWindowCharSet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dm {

namespace {

// Labels wrap words so that long translated texts fit the page. The name becomes the object name.
QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// The caption also becomes the accessible name, so a screen reader gives the same text the button
// shows.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(text);
    return b;
}

}  // namespace

// The frame gets a QVBoxLayout of its own. Every build method later casts frame->layout() back to
// QVBoxLayout, and that cast holds only because of this line.
QFrame* frmSetting::page(const char* name) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    new QVBoxLayout(frame);
    return frame;
}

// Radio buttons named <name>_<index>, in a group of that name whose ids are the indexes.
QButtonGroup* frmSetting::options(const QString& name, const QStringList& captions, QLayout* into) {
    // Button ids equal the caption indexes, so checkedId() and button(i) map straight to
    // positions. When nothing is checked, checkedId() gives -1.
    auto* group = new QButtonGroup(this);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions.at(i), this);
        option->setObjectName(name + u'_' + QString::number(i));
        option->setAccessibleName(captions.at(i));
        group->addButton(option, i);
        into->addWidget(option);
    }
    return group;
}

void frmSetting::buildPages() {
    addPage(QStringLiteral("1X"), text("SETTINGS_volume"), buildVolume(), [this] { Setting_ShowVolume(); });
    addPage(QStringLiteral("2X"), text("SETTINGS_data_speed"), buildDataSpeed(), [this] { Setting_ShowDataSpeed(); });
    addPage(QStringLiteral("3X"), text("SETTINGS_network_provider"), buildNetwork(), [this] { Setting_ShowNetwork(); });
    addPage(QStringLiteral("4X"), text("SETTINGS_melody"), buildMelody(), [this] { Setting_ShowMelody(); });
    addPage(QStringLiteral("5X"), text("SETTINGS_language"), buildLanguage(), [this] { Setting_ShowLanguage(); });
    addPage(QStringLiteral("9X"), text("SETTINGS_dial_up_connections"), buildAPN(), [this] { Setting_ShowAPN(); });
    addPage(QStringLiteral("13X"), text("SECURITY"), buildSecurity(), [this] { Setting_ShowSecurity(); });
    // The tree is named after the window title for screen readers. SetWindowCharSet runs last,
    // once every page's widgets exist.
    tvwSetting->setAccessibleName(windowTitle());
    SetWindowCharSet(m_ctx, this);
}

QFrame* frmSetting::buildVolume() {
    fraVolume = page("fraVolume");
    tbrVolume =
        pageToolbar(QStringLiteral("tbrVolume"), QStringLiteral("FRMSETTING_save"), [this] { Setting_SaveVolume(); });
    sldVolume = new QSlider(Qt::Horizontal, fraVolume);
    sldVolume->setObjectName(QStringLiteral("sldVolume"));
    // Volume runs from 1 to 10. A page step of 1 makes a click on the track move one level at a
    // time.
    sldVolume->setRange(1, 10);
    sldVolume->setPageStep(1);
    sldVolume->setTickPosition(QSlider::TicksBelow);
    sldVolume->setTickInterval(1);
    lblLow = label(fraVolume, "lblLow", text("MINIMUM"));
    lblVolumeData = label(fraVolume, "lblVolumeData");
    sldVolume->setAccessibleName(text("SETTINGS_volume"));
    auto* row = new QHBoxLayout;
    row->addWidget(lblLow);
    row->addWidget(sldVolume, 1);
    auto* layout = fraVolume->layout();
    layout->addWidget(tbrVolume);
    // layout() returns a plain QLayout. The cast is needed for addLayout and addStretch, and it is
    // valid because page() installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout)->addLayout(row);
    layout->addWidget(lblVolumeData);
    static_cast<QVBoxLayout*>(layout)->addStretch();
    return fraVolume;
}

QFrame* frmSetting::buildDataSpeed() {
    fraDataSpeed = page("fraDataSpeed");
    tbrDataSpeed = pageToolbar(QStringLiteral("tbrDataSpeed"), QStringLiteral("FRMSETTING_save"),
                               [this] { Setting_SaveDataSpeed(); });
    sldDataSpeed = new QSlider(Qt::Horizontal, fraDataSpeed);
    sldDataSpeed->setObjectName(QStringLiteral("sldDataSpeed"));
    // Only two positions, 1 and 2, are offered for the data speed.
    sldDataSpeed->setRange(1, 2);
    sldDataSpeed->setPageStep(1);
    sldDataSpeed->setTickPosition(QSlider::TicksBelow);
    sldDataSpeed->setAccessibleName(text("SETTINGS_data_speed"));
    lblOutSpeed = label(fraDataSpeed, "lblOutSpeed", text("OUTGOING"));
    lblOutSpeedData = label(fraDataSpeed, "lblOutSpeedData");
    lblInSpeed = label(fraDataSpeed, "lblInSpeed", text("INCOMING"));
    lblInSpeedData = label(fraDataSpeed, "lblInSpeedData");
    // The form layout pairs each direction's caption with the label that Setting_ShowDataSpeed
    // fills.
    auto* grid = new QFormLayout;
    grid->addRow(lblOutSpeed, lblOutSpeedData);
    grid->addRow(lblInSpeed, lblInSpeedData);
    auto* layout = static_cast<QVBoxLayout*>(fraDataSpeed->layout());
    layout->addWidget(tbrDataSpeed);
    layout->addWidget(sldDataSpeed);
    layout->addLayout(grid);
    layout->addStretch();
    return fraDataSpeed;
}

QFrame* frmSetting::buildNetwork() {
    fraNetwork = page("fraNetwork");
    tbrNetwork =
        pageToolbar(QStringLiteral("tbrNetwork"), QStringLiteral("FRMSETTING_save"), [this] { Setting_SaveNetwork(); });
    lblNetworkSetting = label(fraNetwork, "lblNetworkSetting");
    auto* layout = static_cast<QVBoxLayout*>(fraNetwork->layout());
    layout->addWidget(tbrNetwork);
    layout->addWidget(lblNetworkSetting);
    // Id 0 is automatic and id 1 is manual; Setting_ShowNetwork, OptNetwork_Click and
    // Setting_SaveNetwork all rely on these numbers.
    OptNetwork = options(QStringLiteral("OptNetwork"), {text("AUTOMATIC"), text("MANUAL")}, layout);
    // idClicked fires only on user clicks, not on setChecked, so Setting_ShowNetwork checking a
    // button never starts a scan.
    connect(OptNetwork, &QButtonGroup::idClicked, this, [this](int id) { OptNetwork_Click(id); });
    cboNetwork = new QComboBox(fraNetwork);
    cboNetwork->setObjectName(QStringLiteral("cboNetwork"));
    cboNetwork->setAccessibleName(text("NETWORK_PROVIDER"));
    layout->addWidget(cboNetwork);
    fraMessages = new MessageCentreBox(m_ctx, fraNetwork);
    layout->addWidget(fraMessages);
    layout->addStretch();
    return fraNetwork;
}

QFrame* frmSetting::buildMelody() {
    fraMelody = page("fraMelody");
    tbrMelody =
        pageToolbar(QStringLiteral("tbrMelody"), QStringLiteral("FRMSETTING_save"), [this] { Setting_SaveMelody(); });
    auto* layout = static_cast<QVBoxLayout*>(fraMelody->layout());
    layout->addWidget(tbrMelody);
    // Builds one alert box and hands its title label, Off/On group and file label back through the
    // reference parameters, so each call fills its own members. It captures layout by reference,
    // which stays valid because the lambda runs only inside this method.
    auto alert = [&](const char* titleName, const char* titleKey, const QString& groupName, const char* fileName,
                     QLabel*& title, QButtonGroup*& group, QLabel*& file) {
        auto* box = new QGroupBox(fraMelody);
        auto* boxLayout = new QVBoxLayout(box);
        title = label(box, titleName, text(titleKey));
        boxLayout->addWidget(title);
        auto* row = new QHBoxLayout;
        // Id 0 is Off and id 1 is On.
        group = options(groupName, {text("OFF"), text("ON")}, row);
        row->addStretch();
        boxLayout->addLayout(row);
        file = label(box, fileName);
        boxLayout->addWidget(file);
        // Each option's accessible name joins the alert title and the option text. For example,
        // title "New call" and option "ON" give "New call ON", so a screen reader can tell the two
        // alerts apart.
        for (QAbstractButton* b : group->buttons()) b->setAccessibleName(title->text() + u' ' + b->text());
        layout->addWidget(box);
    };
    alert("lblNewCallTitle", "FRMSETTING_lblNewCallTitle", QStringLiteral("optNewCall"), "lblNewCallMelody",
          lblNewCallTitle, optNewCall, lblNewCallMelody);
    alert("lblNewSMSTitle", "NEW_SMS_ALERT", QStringLiteral("optNewSMS"), "lblNewSMSMelody", lblNewSMSTitle, optNewSMS,
          lblNewSMSMelody);
    txtFilename = new QLineEdit(fraMelody);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    cmdBrowse = button(fraMelody, "cmdBrowse", text("FRMSETTING_cmdBrowse"));
    txtFilename->setAccessibleName(text("FRMBROWSE_strMsg_filename"));
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    cmdPlay = button(fraMelody, "cmdPlay", text("FRMSETTING_cmdPlay"));
    connect(cmdPlay, &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    auto* row = new QHBoxLayout;
    row->addWidget(txtFilename, 1);
    row->addWidget(cmdBrowse);
    row->addWidget(cmdPlay);
    layout->addLayout(row);
    layout->addStretch();
    return fraMelody;
}

QFrame* frmSetting::buildLanguage() {
    fraLanguage = page("fraLanguage");
    tbrLanguage = pageToolbar(QStringLiteral("tbrLanguage"), QStringLiteral("FRMSETTING_save"),
                              [this] { Setting_SaveLanguage(); });
    auto* layout = static_cast<QVBoxLayout*>(fraLanguage->layout());
    layout->addWidget(tbrLanguage);
    // The ids follow this order: 0 English, 1 Chinese, 2 Traditional Chinese, 3 Thai, 4 Hebrew.
    OptLanguage = options(QStringLiteral("OptLanguage"),
                          {text("ENGLISH"), text("CHINESE"), text("LANGUAGE_TRADITIONAL_CHINESE"),
                           text("LANGUAGE_THAI"), text("LANGUAGE_HEBREW")},
                          layout);
    lblSendChinese = label(fraLanguage, "lblSendChinese", text("SEND_CHINESE"));
    lblNextStart = label(fraLanguage, "lblNextStart", text("LANGUAGE_NEXT_START"));
    layout->addWidget(lblSendChinese);
    layout->addWidget(lblNextStart);
    layout->addStretch();
    return fraLanguage;
}

QFrame* frmSetting::buildAPN() {
    fraAPN = page("fraAPN");
    Toolbar1 =
        pageToolbar(QStringLiteral("Toolbar1"), QStringLiteral("FRMSETTING_save"), [this] { Setting_SaveAPN(); });
    auto* layout = static_cast<QVBoxLayout*>(fraAPN->layout());
    layout->addWidget(Toolbar1);
    // Shown when the user cannot dial yet, with the command that fixes it; text can be copied.
    lblDialupHint = label(fraAPN, "lblDialupHint");
    lblDialupHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDialupHint->setFrameShape(QFrame::StyledPanel);
    // Stays hidden until fillDialupList finds a missing requirement.
    lblDialupHint->setVisible(false);
    layout->addWidget(lblDialupHint);
    labDialupList = label(fraAPN, "labDialupList", text("FRMSETTING_labDialupList"));
    cmbDialupList = new QComboBox(fraAPN);
    cmbDialupList->setObjectName(QStringLiteral("cmbDialupList"));
    cmbDialupList->setAccessibleName(labDialupList->text());
    labDialupList->setBuddy(cmbDialupList);
    // activated is emitted only for user choices. The setCurrentIndex calls in fillDialupList and
    // cmdNew_Click therefore do not trigger this handler, and that code calls cmbDialupList_Click
    // itself.
    connect(cmbDialupList, &QComboBox::activated, this, [this] { cmbDialupList_Click(); });
    layout->addWidget(labDialupList);
    layout->addWidget(cmbDialupList);
    auto* buttons = new QHBoxLayout;
    cmdNew = button(fraAPN, "cmdNew", text("FRMSETTING_cmdNew"));
    cmdEdit = button(fraAPN, "cmdEdit", text("FRMSETTING_cmdEdit"));
    cmdDelete = button(fraAPN, "cmdDelete", text("FRMSETTING_cmdDelete"));
    cmdWizard = button(fraAPN, "cmdWizard", text("SETTINGS_Wizard"));
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDelete, cmdWizard}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdWizard, &QPushButton::clicked, this, [this] { cmdWizard_Click(); });

    labNetworkType = label(fraAPN, "labNetworkType", text("FRMSETTING_labNetworkType"));
    // The GSM and GPRS captions are shown as is, without translation.
    optGSM = new QRadioButton(QStringLiteral("GSM"), fraAPN);
    optGSM->setObjectName(QStringLiteral("optGSM"));
    optGPRS = new QRadioButton(QStringLiteral("GPRS"), fraAPN);
    optGPRS->setObjectName(QStringLiteral("optGPRS"));
    // The connections use clicked rather than toggled, so setChecked in the dial-up code does not
    // reach optType_Click; that code calls optType_Click directly.
    connect(optGSM, &QRadioButton::clicked, this, [this] { optType_Click(false); });
    connect(optGPRS, &QRadioButton::clicked, this, [this] { optType_Click(true); });
    auto* type = new QHBoxLayout;
    type->addWidget(labNetworkType);
    type->addWidget(optGSM);
    type->addWidget(optGPRS);
    type->addStretch();
    layout->addLayout(type);

    labPDP = label(fraAPN, "labPDP", text("FRMSETTING_labPDP"));
    cboPDP = new QComboBox(fraAPN);
    cboPDP->setObjectName(QStringLiteral("cboPDP"));
    // The box is editable, so a PDP type outside pdpTypes() can be typed. cmbDialupList_Click
    // shows stored values through setCurrentText, and Setting_SaveAPN reads currentText.
    cboPDP->setEditable(true);
    cboPDP->addItems(pdpTypes());
    labAPN = label(fraAPN, "labAPN", text("FRMSETTING_labAPN"));
    txtAPN = new QLineEdit(fraAPN);
    txtAPN->setObjectName(QStringLiteral("txtAPN"));
    labPDP->setBuddy(cboPDP);
    labAPN->setBuddy(txtAPN);
    cboPDP->setAccessibleName(labPDP->text());
    txtAPN->setAccessibleName(labAPN->text());
    auto* form = new QFormLayout;
    form->addRow(labPDP, cboPDP);
    form->addRow(labAPN, txtAPN);
    layout->addLayout(form);
    layout->addStretch();
    return fraAPN;
}

QFrame* frmSetting::buildSecurity() {
    fraSecurity = page("fraSecurity");
    tbrSecurity = pageToolbar(QStringLiteral("tbrSecurity"), QStringLiteral("FRMSETTING_save"),
                              [this] { Setting_SaveSecurity(); });
    auto* layout = static_cast<QVBoxLayout*>(fraSecurity->layout());
    layout->addWidget(tbrSecurity);
    lblSIMPINRequest = label(fraSecurity, "lblSIMPINRequest", text("SIM_PIN_REQUEST"));
    layout->addWidget(lblSIMPINRequest);
    auto* row = new QHBoxLayout;
    opSIM = options(QStringLiteral("opSIM"), {text("DISABLE"), text("ENABLE")}, row);
    row->addStretch();
    layout->addLayout(row);
    txtPin = new QLineEdit(fraSecurity);
    txtPin->setObjectName(QStringLiteral("txtPin"));
    // The PIN is masked and limited to 8 characters. The window is installed as its event filter,
    // and pressing Return saves the security page directly.
    txtPin->setEchoMode(QLineEdit::Password);
    txtPin->setMaxLength(8);
    txtPin->setAccessibleName(lblSIMPINRequest->text());
    txtPin->installEventFilter(this);
    connect(txtPin, &QLineEdit::returnPressed, this, [this] { Setting_SaveSecurity(); });
    layout->addWidget(txtPin);
    cmdChangeSIMPIN = button(fraSecurity, "cmdChangeSIMPIN", text("CHANGE_SIM_PIN"));
    connect(cmdChangeSIMPIN, &QPushButton::clicked, this, [this] { cmdChangeSIMPIN_Click(); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(cmdChangeSIMPIN);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addStretch();
    return fraSecurity;
}

}  // namespace dm

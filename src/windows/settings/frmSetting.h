#pragma once

#include "link/ModemReplies.h"
#include "windows/PagedWindow.h"

#include <QList>
#include <QTimer>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;

namespace dm {

class MessageCentreBox;

// The settings window: speaker volume, data speed, network operator, alert melodies, language,
// dial-up connections and the SIM PIN request, one page each. A page's save button applies that
// page alone.
class frmSetting : public PagedWindow {
    Q_OBJECT

  public:
    explicit frmSetting(Deskmate& ctx, QWidget* parent = nullptr);

    // dialupFirst: opened by the Internet or e-mail launcher, the window starts on the dial-up page.
    void Form_Load(bool dialupFirst = false);
    // Closing: selects the SIM phonebook again and lets the operator list go. A window that goes
    // with the panel at the program's end sends nothing: the modem is closed by then.
    void Form_Unload();

    // The slider position of a speaker gain, and the gain a position writes.
    static int volumeSlider(int gain);
    static int volumeGain(int slider);

    void Setting_ShowVolume();
    void Setting_SaveVolume();
    void Setting_ShowDataSpeed();
    void Setting_SaveDataSpeed();

    void Setting_ShowNetwork();
    // index 0 automatic, 1 manual: manual scans for the operators when none are listed.
    void OptNetwork_Click(int index);
    void Setting_LoadNetworkToList();
    // Time-out of the operator scan, above the scan's own 120 seconds.
    QTimer tmrNWList;
    // tell: false when the scan has told its failure already.
    void tmrNWList_Timer(bool tell = true);
    void Setting_SaveNetwork();

    void Setting_ShowMelody();
    void cmdBrowse_Click();
    // Plays the chosen file, or the call melody, and says when it cannot be played.
    void cmdPlay_Click();
    void Setting_SaveMelody();

    void Setting_ShowLanguage();
    void Setting_SaveLanguage();

    void Setting_ShowSecurity();
    // The PIN request switched as opSIM says, with the PIN of txtPin.
    void Setting_SaveSecurity();
    void cmdChangeSIMPIN_Click();
    // The PIN box takes digits, Enter and Tab only; false when the key was dropped.
    bool txtPin2_KeyPress(QChar key);

    // Dial-up connections (frmSettingDialup.cpp).
    void Setting_ShowAPN();
    void cmbDialupList_Click();
    void optType_Click(bool gprs);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdWizard_Click();
    void Setting_SaveAPN();

    // Volume.
    QFrame* fraVolume = nullptr;
    QSlider* sldVolume = nullptr;
    QLabel* lblLow = nullptr;
    QLabel* lblVolumeData = nullptr;
    QToolBar* tbrVolume = nullptr;
    // Data speed.
    QFrame* fraDataSpeed = nullptr;
    QSlider* sldDataSpeed = nullptr;
    QLabel* lblOutSpeed = nullptr;
    QLabel* lblOutSpeedData = nullptr;
    QLabel* lblInSpeed = nullptr;
    QLabel* lblInSpeedData = nullptr;
    QToolBar* tbrDataSpeed = nullptr;
    // Network provider.
    QFrame* fraNetwork = nullptr;
    QLabel* lblNetworkSetting = nullptr;
    QButtonGroup* OptNetwork = nullptr;
    QComboBox* cboNetwork = nullptr;
    QToolBar* tbrNetwork = nullptr;
    MessageCentreBox* fraMessages = nullptr;
    // Melody.
    QFrame* fraMelody = nullptr;
    QLabel* lblNewCallTitle = nullptr;
    QButtonGroup* optNewCall = nullptr;
    QLabel* lblNewCallMelody = nullptr;
    QLabel* lblNewSMSTitle = nullptr;
    QButtonGroup* optNewSMS = nullptr;
    QLabel* lblNewSMSMelody = nullptr;
    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdPlay = nullptr;
    QToolBar* tbrMelody = nullptr;
    // Language.
    QFrame* fraLanguage = nullptr;
    QButtonGroup* OptLanguage = nullptr;
    QLabel* lblSendChinese = nullptr;
    QLabel* lblNextStart = nullptr;
    QToolBar* tbrLanguage = nullptr;
    // Dial-up connections.
    QFrame* fraAPN = nullptr;
    QLabel* labDialupList = nullptr;
    QLabel* lblDialupHint = nullptr;  // what the user lacks to dial (a package, a group)
    QComboBox* cmbDialupList = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdWizard = nullptr;
    QLabel* labNetworkType = nullptr;
    QRadioButton* optGSM = nullptr;
    QRadioButton* optGPRS = nullptr;
    QLabel* labPDP = nullptr;
    QComboBox* cboPDP = nullptr;
    QLabel* labAPN = nullptr;
    QLineEdit* txtAPN = nullptr;
    QToolBar* Toolbar1 = nullptr;
    // Security.
    QFrame* fraSecurity = nullptr;
    QLabel* lblSIMPINRequest = nullptr;
    QButtonGroup* opSIM = nullptr;
    QLineEdit* txtPin = nullptr;
    QPushButton* cmdChangeSIMPIN = nullptr;
    QToolBar* tbrSecurity = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Widget building (frmSettingLayout.cpp).
    void buildPages();
    QFrame* buildVolume();
    QFrame* buildDataSpeed();
    QFrame* buildNetwork();
    QFrame* buildMelody();
    QFrame* buildLanguage();
    QFrame* buildAPN();
    QFrame* buildSecurity();
    QFrame* page(const char* name);
    QButtonGroup* options(const QString& name, const QStringList& captions, QLayout* into);

    void message(const QString& text, int style = 0);
    void messageKey(const char* key, int style = 0);
    void fillDialupList();
    bool writeDialupKey(const QString& section, const QString& key, const QString& value);
    QString readIni(const QString& section, const QString& key, const QString& defaultValue) const;

    QList<NetworkOperator> m_operators;
    bool m_scanning = false;
    bool m_unloaded = false;
};

}  // namespace dm

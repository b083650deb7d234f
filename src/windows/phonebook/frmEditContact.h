#pragma once

#include "SimReread.h"
#include "store/clsWMContact.h"

#include <QDialog>
#include <QTimer>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace dm {

struct Deskmate;

// Creates or changes one contact on the SIM or the PC. The contacts window opens it for new
// and edited contacts (Variant::Contacts); the panel opens it to store a number as a new
// contact (Variant::Panel, the window frmEditContact2: no preview, no re-reading of the SIM).
class frmEditContact : public QDialog {
  public:
    enum class Variant { Contacts, Panel };
    frmEditContact(Deskmate& ctx, Variant variant, QWidget* parent = nullptr);

    // A new contact in the location ("SIM" or "PC"), its number filled in when given.
    void newContact(const QString& location, const QString& number = QString());
    // An existing contact, as the contacts window holds it.
    void editContact(const ContactRecord& contact);

    void Form_Load();
    void optLoc_Click(const QString& location);
    void tbrTop_ButtonClick(const QString& key);
    bool EditContact_CheckValidInput();
    bool EditContact_SaveContact();
    void EditContact_PreviewBusinessCard();
    QTimer tmrLoad;
    void tmrLoad_Timer();

    // Whether a typed character is taken by a number box; a refused one is reported.
    bool numberKeyPress(QLineEdit* box, QChar key);

    QLineEdit* txtName = nullptr;
    QLineEdit* txtPhoneNo = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtOffTel = nullptr;
    QLineEdit* txtOffFax = nullptr;
    QLineEdit* txtMobileNo = nullptr;
    QLineEdit* txtHomeTel = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtURL = nullptr;
    QRadioButton* optLocSIM = nullptr;
    QRadioButton* optLocPC = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblContactID = nullptr;
    QGroupBox* fraBusinessCard = nullptr;
    QToolBar* tbrTop = nullptr;

    // Every way out of the window lets the panel's polling free again.
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildUi();
    QLineEdit* addField(QFormLayout* form, const char* name, const char* labelKey);
    ContactRecord fields() const;
    // The SIM's lengths stop typing for a SIM contact; nothing already in a box is cut.
    void limitLengths(bool sim);
    bool saveToSIM(const QString& name, const QString& number);
    bool saveToPC(const QString& name);
    // The contact leaves its old location once it is stored in the new one.
    void removeFromSIM(const QString& index);
    bool ask(const QString& text);
    void message(const QString& key, int style);
    QString text(const char* key) const;

    Deskmate& m_ctx;
    Variant m_variant;
    QString m_origLoc;  // where the contact was when the window opened; empty for a new one
    QString m_origID;
    SimReread m_reread{m_ctx, tmrLoad};
};

}  // namespace dm

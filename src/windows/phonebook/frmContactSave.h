#pragma once

#include "store/ContactFile.h"
#include "store/clsWMContact.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dm {

struct Deskmate;

// Exports the contacts handed over to a file, or imports a file's contacts into the SIM
// (Variant::SIM, the window frmContactSave) or the PC phonebook (Variant::PC, frmContactSave2).
// A file whose name ends in ".vcf" is written as vCards; an import reads either kind.
class frmContactSave : public QDialog {
  public:
    enum class Variant { SIM, PC };
    frmContactSave(Deskmate& ctx, Variant variant, QWidget* parent = nullptr);

    void setContacts(const QList<ContactRecord>& contacts) { m_contacts = contacts; }
    // Whether the import wrote anything the contacts window must show again.
    bool imported() const { return m_imported > 0; }

    void cmdOK_Click();
    void cmdCancel_Click() { reject(); }
    void cmdBrowse_Click();

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QRadioButton* optExport = nullptr;  // Option1, export
    QRadioButton* optImport = nullptr;  // Option1, import
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblImporting = nullptr;

  private:
    bool exportContacts(const QString& path);
    // The entries that pass the length checks, each refused one reported.
    QList<ContactFileEntry> checkedEntries(const QList<ContactFileEntry>& entries);
    void importToSIM(const QList<ContactFileEntry>& entries);
    void importToPC(const QList<ContactFileEntry>& entries);
    void showProgress(int done, int total, const QString& name);
    void reportLine(const char* key, const ContactFileEntry& entry);
    bool ask(const QString& question);
    void message(const QString& text, int style);

    Deskmate& m_ctx;
    Variant m_variant;
    QList<ContactRecord> m_contacts;
    int m_imported = 0;
};

}  // namespace dm

#pragma once

#include "store/ContactFile.h"
#include "store/clsWMContact.h"

#include <QDialog>
#include <QTimer>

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
    // During an import into the SIM, stops it after the entry in hand; what was written stays.
    void cmdCancel_Click();
    void cmdBrowse_Click();
    // An import into the SIM takes one entry a tick, the SIM's rest after each write being the
    // interval, so that the window paints its progress and Cancel is heard between entries.
    QTimer tmrImport;
    void tmrImport_Timer();
    bool importing() const { return m_importing; }

    // Every way out of the window ends an import under way and lets the panel's polling free.
    void done(int result) override;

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
    // False when nothing is to be written (the SIM is too full): the window closes at once.
    bool startSIMImport(const QList<ContactFileEntry>& entries);
    void stopSIMImport();
    void importToPC(const QList<ContactFileEntry>& entries);
    void showProgress(int done, int total, const QString& name);
    void reportLine(const char* key, const ContactFileEntry& entry);
    bool ask(const QString& question);
    void message(const QString& text, int style);

    Deskmate& m_ctx;
    Variant m_variant;
    QList<ContactRecord> m_contacts;
    int m_imported = 0;
    QList<ContactFileEntry> m_pending;  // the SIM import's valid entries
    int m_next = 0;
    bool m_importing = false;
};

}  // namespace dm

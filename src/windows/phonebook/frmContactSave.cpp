/*
 * A modal window that either writes the contacts handed over with setContacts to a file, or reads
 * a contact file into the SIM or the PC phonebook. cmdOK_Click decides which: an export runs at
 * once and leaves the window open. A PC import runs to its end inside the click. A SIM import is
 * spread over single-shot tmrImport ticks, from startSIMImport through tmrImport_Timer to
 * stopSIMImport. While a SIM import runs, m_importing is true and the shared gblnPhoneBookBusy
 * flag is set. done() runs stopSIMImport on every way out, and m_imported counts what reached a
 * phonebook.
 */
#include "frmContactSave.h"

#include "Direction.h"
#include "PcContacts.h"
#include "codec/SimName.h"
#include "gsm/Phonebook.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/ContactLookup.h"
#include "store/NumberMatch.h"
#include "store/VCard.h"
#include "windows/DialogRows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace dm {

namespace {

const QString kModule = QStringLiteral("frmContactSave");
// Successful SIM writes counted before the timer's rest grows by a second.
constexpr int kEntriesBeforeRest = 20;

// A limit of zero or below means no limit; with a limit of 14, a 15-character name is too long.
bool tooLong(const QString& text, int limit) {
    return limit > 0 && text.size() > limit;
}

}  // namespace

frmContactSave::frmContactSave(Deskmate& ctx, Variant variant, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_variant(variant) {
    setObjectName(variant == Variant::SIM ? QStringLiteral("frmContactSave") : QStringLiteral("frmContactSave2"));
    setWindowTitle(Get_Text(ctx, QStringLiteral("EXPORT_CONTACTS")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    const FileRow file = addFileRow(ctx, this, layout, QStringLiteral("lblFile"));
    txtPath = file.path;
    cmdBrowse = file.browse;

    auto* options = new QHBoxLayout;
    optExport = new QRadioButton(Get_Text(ctx, QStringLiteral("EXPORT_TO_FILE")), this);
    optExport->setObjectName(QStringLiteral("Option1_Export"));
    optImport = new QRadioButton(Get_Text(ctx, QStringLiteral("IMPORT_FROM_FILE")), this);
    optImport->setObjectName(QStringLiteral("Option1_Import"));
    // Export is preselected, so Browse first offers a save dialog.
    optExport->setChecked(true);
    options->addWidget(optExport);
    options->addWidget(optImport);
    options->addStretch();
    layout->addLayout(options);

    lblImporting = new QLabel(this);
    lblImporting->setObjectName(QStringLiteral("lblImporting"));
    layout->addWidget(lblImporting);
    layout->addStretch();

    const OkCancelRow buttons = addOkCancelRow(ctx, this, layout);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    tmrImport.setObjectName(QStringLiteral("tmrImport"));
    // Single-shot: each tick chooses the interval before the next one and restarts the timer
    // itself.
    tmrImport.setSingleShot(true);
    connect(&tmrImport, &QTimer::timeout, this, [this] { tmrImport_Timer(); });
    setMinimumWidth(420);
    setLanguageDirection(ctx, this);
    SetWindowCharSet(ctx, this);
}

void frmContactSave::message(const QString& text, int style) {
    // Without a prompter nothing is shown.
    if (m_ctx.prompter) m_ctx.prompter->messageBox(text, style, Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
}

bool frmContactSave::ask(const QString& question) {
    // Without a prompter every question counts as answered No.
    return m_ctx.prompter &&
           m_ctx.prompter->messageBox(question, Prompter::YesNo | Prompter::Question,
                                      Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE"))) == Prompter::Yes;
}

void frmContactSave::cmdBrowse_Click() {
    if (!m_ctx.prompter) return;
    const QString title = Get_Text(m_ctx, QStringLiteral("FRMBROWSE_strMsg_fileheader"));
    const QString filter = QStringLiteral("txt Files (*.txt);;vCard Files (*.vcf)");
    // Export asks for a file to save, proposing contacts.txt; import asks for an existing file;
    // both offer the same two filters.
    const QString path = optExport->isChecked()
                             ? m_ctx.prompter->saveFileName(title, filter, QStringLiteral("contacts.txt"))
                             : m_ctx.prompter->openFileName(title, filter);
    // An empty result, as from a cancelled dialog, keeps the path already typed.
    if (!path.isEmpty()) txtPath->setText(path);
}

void frmContactSave::cmdOK_Click() {
    const QString path = txtPath->text().trimmed();
    if (path.isEmpty()) {
        message(Get_Text(m_ctx, QStringLiteral("FRMBROWSE_strMsg_file")), Prompter::Exclamation);
        return;
    }
    if (optExport->isChecked()) {
        // With nothing handed over there is nothing to write; the window stays open for another
        // try.
        if (m_contacts.isEmpty()) {
            message(Get_Text(m_ctx, QStringLiteral("MBOX_NO_REC_SELECTED")), Prompter::Exclamation);
            return;
        }
        if (exportContacts(path))
            message(Get_Text(m_ctx, QStringLiteral("CONTACTS_EXPORT_COMPLETED")), Prompter::Information);
        // Export never closes the window, whether it succeeded or not.
        return;
    }
    const auto entries = readContactFile(path);
    // readContactFile gives nothing back when the file cannot be read; the window stays open with
    // its controls enabled.
    if (!entries) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("cmdOK_Click"), {0, path, QStringLiteral("cannot open")});
        message(Get_Text(m_ctx, QStringLiteral("ERROR")) + QStringLiteral(": ") + path, Prompter::Critical);
        return;
    }
    // Locked before the import starts, so a second click cannot start another one.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdBrowse, optExport, optImport}) w->setEnabled(false);
    if (m_variant == Variant::SIM) {
        // A started SIM import keeps the window open until the last tick; when nothing is to be
        // written, the window closes at once.
        if (startSIMImport(*entries)) return;
    } else {
        // importToPC does all its work inside this call, so Cancel is disabled for its duration.
        cmdCancel->setEnabled(false);
        importToPC(*entries);
    }
    accept();
}

void frmContactSave::cmdCancel_Click() {
    // With no SIM import under way, Cancel only rejects the window.
    if (!m_importing) {
        reject();
        return;
    }
    stopSIMImport();
    accept();  // the contacts window shows what was written
}

void frmContactSave::done(int result) {
    // stopSIMImport does nothing more than stop the timer when no import runs, so calling it on
    // every close is harmless.
    stopSIMImport();
    QDialog::done(result);
}

bool frmContactSave::exportContacts(const QString& path) {
    QString text;
    // The extension is matched without regard to case, so "list.VCF" also gets vCards; any other
    // name gets one contactFileLine per contact.
    if (path.endsWith(QStringLiteral(".vcf"), Qt::CaseInsensitive)) {
        text = writeVCards(m_contacts);
    } else {
        for (const ContactRecord& c : m_contacts) text += contactFileLine(c.name, c.number);
    }
    if (appendToFile(path, text)) return true;
    gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("exportContacts"), {0, path, QStringLiteral("cannot write")});
    message(Get_Text(m_ctx, QStringLiteral("ERROR")) + QStringLiteral(": ") + path, Prompter::Critical);
    return false;
}

void frmContactSave::reportLine(const char* key, const ContactFileEntry& entry) {
    // The message is built as: the key's text, a carriage return, the line label, the line number,
    // ": " and the line's text, e.g. "… 7: Ann,12345".
    message(Get_Text(m_ctx, QLatin1String(key)) + u'\r' + Get_Text(m_ctx, QStringLiteral("MAX_CHAR_NO_NAME_CHECK")) +
                u' ' + QString::number(entry.line) + QStringLiteral(": ") + entry.text,
            Prompter::Critical);
}

QList<ContactFileEntry> frmContactSave::checkedEntries(const QList<ContactFileEntry>& entries) {
    QList<ContactFileEntry> valid;
    for (const ContactFileEntry& e : entries) {
        // Names are checked before numbers, so an entry failing both is reported once, as a name
        // error. An entry passing both checks but failing isRecipientNumber is dropped without a
        // report.
        if (e.contact.name.isEmpty() || tooLong(e.contact.name, m_ctx.gintSIMMaxNameLen)) {
            reportLine("MAX_CHAR_NAME", e);
        } else if (e.contact.number.isEmpty() || tooLong(e.contact.number, m_ctx.gintSIMMaxNoLen)) {
            reportLine("MAX_CHAR_NO", e);
        } else if (isRecipientNumber(e.contact.number)) {
            valid << e;
        }
    }
    return valid;
}

void frmContactSave::showProgress(int done, int total, const QString& name) {
    // With 3 of 10 entries done this reads "3/10  Ann".
    lblImporting->setText(QStringLiteral("%1/%2  %3").arg(done).arg(total).arg(name));
    // Painted before the modem is asked: its wait runs no event loop.
    if (lblImporting->isVisible()) lblImporting->repaint();
}

bool frmContactSave::startSIMImport(const QList<ContactFileEntry>& entries) {
    // Set before any check; the failure path below clears it again.
    m_ctx.gblnPhoneBookBusy = true;
    m_pending = checkedEntries(entries);
    // For example, 250 slots with 245 used leave 5 free; 6 valid entries then bring the full
    // message naming 5, and nothing is written. An empty list closes the window without a message.
    const int free = m_ctx.gintSIMMaxEntries - m_ctx.gintSIMPhoneUsed;
    if (m_pending.size() > free || m_pending.isEmpty()) {
        if (!m_pending.isEmpty())
            message(Get_Text(m_ctx, QStringLiteral("PHONEBOOK_FULL")) + u'\r' +
                        Get_Text(m_ctx, QStringLiteral("SIM_STORAGE_REMAINING")) + u' ' + QString::number(free),
                    Prompter::Critical);
        m_ctx.gblnPhoneBookBusy = false;
        return false;
    }
    m_next = 0;
    m_importing = true;
    // An interval of 0 takes the first entry on the next pass of the event loop.
    tmrImport.start(0);
    return true;
}

void frmContactSave::stopSIMImport() {
    tmrImport.stop();
    // std::exchange makes only the first stop after a start clear the busy flag.
    if (!std::exchange(m_importing, false)) return;
    m_ctx.gblnPhoneBookBusy = false;
}

void frmContactSave::tmrImport_Timer() {
    tmrImport.stop();
    if (!m_importing) return;
    // Every entry handled: the import ends and the window closes.
    if (m_next >= m_pending.size()) {
        stopSIMImport();
        accept();
        return;
    }
    // m_next is advanced first, so the progress count is 1-based: the first entry shows "1/N".
    const ContactRecord c = m_pending.at(m_next++).contact;
    showProgress(m_next, int(m_pending.size()), c.name);
    Phonebook pb(m_ctx);
    const QString simName = tz_sim_name_encode(m_ctx, c.name, m_ctx.gintSIMMaxNameLen);
    // found is passed on as the record index to write. Only a write with found equal to 0 adds to
    // gintSIMPhoneUsed.
    const int found = pb.findPhoneRec(simName, true);
    // The question runs an event loop: the window may have been closed meanwhile.
    if (found > 0 && (!ask(Get_Text(m_ctx, QStringLiteral("CONTACT_ALREADY_EXIST")) + u' ' + c.name) || !m_importing)) {
        // Answering No skips the entry, and the next one follows at once.
        if (m_importing) tmrImport.start(0);
        return;
    }
    const int16_t written = pb.writePhoneRec(found, simName, c.number);
    // A failed write still rests one second but is not counted; the 20th, 40th… successful write
    // rests two seconds.
    int restMs = 1000;
    if (written != 1) {
        message(Get_Text(m_ctx, QStringLiteral("ERROR")) + u':' + c.name + u',' + c.number, Prompter::Critical);
    } else {
        if (found == 0) ++m_ctx.gintSIMPhoneUsed;
        // The SIM takes a longer rest after every 20 entries.
        if (++m_imported % kEntriesBeforeRest == 0) restMs += 1000;
    }
    // The error message also runs an event loop, so the import may have ended meanwhile.
    if (m_importing) tmrImport.start(restMs);
}

void frmContactSave::importToPC(const QList<ContactFileEntry>& entries) {
    const QList<ContactFileEntry> valid = checkedEntries(entries);
    // New contacts are added together at the end, as one change; a name met twice in the file
    // is asked about like one already in the phonebook.
    QList<ContactRecord> added;
    // Maps a name to its index in added, so a later duplicate replaces the earlier pending record
    // in place.
    QHash<QString, int> addedByName;
    for (int i = 0; i < valid.size(); ++i) {
        ContactRecord c = valid.at(i).contact;
        // Every imported contact is marked as a PC contact, with its number type derived from the
        // number.
        c.loc = QStringLiteral("PC");
        c.numberType = pcNumberType(c.number);
        showProgress(i + 1, int(valid.size()), c.name);
        const int existing = pcContactIdByName(m_ctx, c.name);
        const int pending = addedByName.value(c.name, -1);
        // A name found neither in the phonebook nor earlier in the file is queued without a
        // question.
        if (existing <= 0 && pending < 0) {
            addedByName.insert(c.name, int(added.size()));
            added << c;
            continue;
        }
        if (!ask(Get_Text(m_ctx, QStringLiteral("CONTACT_ALREADY_EXIST")) + u' ' + c.name)) continue;
        if (pending >= 0) {
            // If "Ann" appears twice in the file and Yes is answered, the second number wins and
            // only one record is inserted.
            added[pending] = c;
            continue;
        }
        // Replacing keeps the business card the contact has.
        if (replacePCContactNumber(m_ctx, existing, c.number)) ++m_imported;
    }
    clsWMContact batch(m_ctx);
    for (const ContactRecord& c : added) batch.append(c);
    // m_imported grows by the batch size only if the insert succeeds; for example, 3 new records
    // plus 1 replaced number gives 4.
    if (batch.count() > 0 && batch.InsertDB()) m_imported += batch.count();
}

}  // namespace dm

/*
 * Implements the contacts window. Choosing a node in the source tree sets m_source ("S", "P" or
 * "O") and fills lvwPhoneBook from the SIM or PC phonebook or an address-book folder. The toolbar
 * actions read m_source and the rows selected in that list, and enableToolBar switches them from
 * m_source and the modem state. Edits and deletes refill the list afterwards. A SIM write, or an
 * export that imported to the SIM, starts m_reread, whose tmrLoad ticks end in tmrLoad_Timer with
 * a refreshed SIM view or an error. done stops the re-read on every way out of the window.
 */
#include "frmContact.h"

#include "ContactListItem.h"
#include "Direction.h"
#include "PcContacts.h"
#include "codec/SimName.h"
#include "desktop/LoadOutlook.h"
#include "frmContactSave.h"
#include "frmEditContact.h"
#include "gsm/Phonebook.h"
#include "link/ModemUi.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/ModalHook.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/ContactLookup.h"
#include "store/clsWMDBConnect.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace dm {

namespace {

const QString kSIM = QStringLiteral("SIM");
const QString kPC = QStringLiteral("PC");
const QString kOutlook = QStringLiteral("OUTLOOK");

// Creates the store on first use and keeps it in the context's pointer, which is passed by
// reference, so later callers share it.
clsWMContact& contacts(Deskmate& ctx, std::shared_ptr<clsWMContact>& list) {
    if (!list) list = std::make_shared<clsWMContact>(ctx);
    return *list;
}

}  // namespace

frmContact::frmContact(Deskmate& ctx, Mode mode, QWidget* parent) : QDialog(parent), m_ctx(ctx), m_mode(mode) {
    setObjectName(QStringLiteral("frmContact"));
    setWindowTitle(text("FRMCONTACT_frmContact"));
    buildUi();
    tmrLoad.setObjectName(QStringLiteral("tmrLoad"));
    // Each tmrLoad timeout goes to tmrLoad_Timer, which asks m_reread whether the SIM listing has
    // all arrived.
    connect(&tmrLoad, &QTimer::timeout, this, [this] { tmrLoad_Timer(); });
}

QString frmContact::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

// Without a prompter the message is dropped and nothing is shown.
void frmContact::message(const QString& shown, int style) {
    if (m_ctx.prompter) m_ctx.prompter->messageBox(shown, style, text("VANTOR_DESKMATE"));
}

void frmContact::messageKey(const char* key, int style) {
    message(text(key), style);
}

void frmContact::reportFailed(const QStringList& names) {
    message(text("ERROR") + QStringLiteral(": ") + names.join(QStringLiteral(", ")), Prompter::Critical);
}

// Stopping here lets the busy flag go even while the listing is still due; stop does nothing when
// no read runs.
void frmContact::done(int result) {
    m_reread.stop();
    QDialog::done(result);
}

// No prompter counts as No, so a confirmed action such as a delete is skipped rather than done
// without asking.
bool frmContact::ask(const QString& question) {
    return m_ctx.prompter && m_ctx.prompter->messageBox(question, Prompter::YesNo | Prompter::Question,
                                                        text("VANTOR_DESKMATE")) == Prompter::Yes;
}

// Goes through the modal hook when one is installed; otherwise the dialog runs its own event loop.
int frmContact::exec(QDialog& window) {
    return m_ctx.modal ? m_ctx.modal->exec(window) : window.exec();
}

// Only modem state 0 counts as ready for SIM changes.
bool frmContact::modemReady() const {
    return m_ctx.gintModemState == 0;
}

// The source and group trees are built before the SIM node is clicked, because that click fills
// the list and sets the toolbar from the nodes already present.
void frmContact::Form_Load() {
    Contact_PreparetvwContact();
    Contact_LoadUserGroup();
    setLanguageDirection(m_ctx, this);
    SetWindowCharSet(m_ctx, this);
    tvwContact_NodeClick(sourceNode(QStringLiteral("1X")));
}

void frmContact::tvwContact_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    tvwContact->setCurrentItem(node);
    const QString key = node->data(0, Qt::UserRole).toString();
    // The groups node loads no phonebook: m_source, the list and the toolbar stay as they were.
    if (key == QLatin1String("3X")) {
        Contact_LoadUserGroup();
        tvwUserGrp->setFocus();
        return;
    }
    if (key.contains(kOutlook)) {
        m_source = QStringLiteral("O");
        lblLocation->setText(kOutlook);
        // Folder keys are a folder id with OUTLOOK appended, as addOutlookFolders builds them;
        // chopping the suffix gives back the id, e.g. "12OUTLOOK" becomes "12".
        fillOutlookFolder(key.chopped(kOutlook.size()));
    } else {
        // Any key other than "1X" that reaches here selects the PC phonebook.
        m_source = key == QLatin1String("1X") ? QStringLiteral("S") : QStringLiteral("P");
        lblLocation->setText(m_source == QLatin1String("S") ? kSIM : kPC);
        Contact_PrepareListView();
    }
    enableToolBar();
}

void frmContact::Contact_PrepareListView() {
    ContactTreeList view(lvwPhoneBook);
    // Sorting stays off so rows appear in the order the phonebook adds them; a header click sorts
    // them later.
    lvwPhoneBook->setSortingEnabled(false);
    Phonebook(m_ctx).Global_LoadToPhoneList(
        view, text(m_source == QLatin1String("S") ? "FRMCONTACT__STA_SIM_PHONEBOOK" : "FRMCONTACT__STA_PC_PHONEBOOK"));
    lblRecords->setText(QString::number(lvwPhoneBook->topLevelItemCount()));
}

void frmContact::fillOutlookFolder(const QString& folderID) {
    lvwPhoneBook->clear();
    for (const QStringList& item : outlookContacts(m_ctx, folderID)) new ContactListItem(lvwPhoneBook, item);
    lblRecords->setText(QString::number(lvwPhoneBook->topLevelItemCount()));
}

void frmContact::enableToolBar() {
    const bool sim = m_source == QLatin1String("S");
    const bool pc = m_source == QLatin1String("P");
    const bool outlook = m_source == QLatin1String("O");
    // SIM entries can be created, edited or deleted only with the modem ready; PC entries always
    // can.
    const bool editable = pc || (sim && modemReady());
    // Copying to PC is offered from the SIM and folders, copying to SIM needs the modem, and
    // export is always on.
    const std::pair<const char*, bool> states[] = {{"KEY_NEW", editable},
                                                   {"KEY_EDIT", editable},
                                                   {"KEY_DELETE", editable},
                                                   {"KEY_SIM2PC", sim || outlook},
                                                   {"KEY_PC2SIM", (pc || outlook) && modemReady()},
                                                   {"KEY_EXPORT", true}};
    for (const auto& [key, on] : states)
        if (QAction* action = tbrEditContact->findChild<QAction*>(QLatin1String(key))) action->setEnabled(on);
    // Folder contacts cannot join a group, so the add button is off while a folder is shown.
    lblAdd->setEnabled(!outlook);
}

QList<ContactRecord> frmContact::selectedContacts() const {
    QList<ContactRecord> chosen;
    // A folder source passes no store to listedContact.
    const clsWMContact* store = m_source == QLatin1String("S")   ? m_ctx.gclsSIMContact.get()
                                : m_source == QLatin1String("P") ? m_ctx.gclsPCContact.get()
                                                                 : nullptr;
    for (int i = 0; i < lvwPhoneBook->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwPhoneBook->topLevelItem(i);
        if (!item->isSelected()) continue;
        QStringList cells;
        // Each selected row's cells are read across the columns from kColName through kColIndex.
        for (int c = kColName; c <= kColIndex; ++c) cells << item->text(c);
        chosen << listedContact(store, cells);
    }
    return chosen;
}

void frmContact::tbrEditContact_ButtonClick(const QString& key) {
    if (key == QLatin1String("KEY_NEW")) {
        Contact_ShowEditContact(true);
    } else if (key == QLatin1String("KEY_EDIT")) {
        if (selectedContacts().isEmpty())
            messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
        else
            Contact_ShowEditContact(false);
    } else if (key == QLatin1String("KEY_DELETE")) {
        Contact_DeletePhoneRec();
        Contact_LoadUserList();
    } else if (key == QLatin1String("KEY_PC2SIM")) {
        // Copying to SIM from the SIM itself is ignored.
        if (m_source != QLatin1String("S")) Contact_SaveContactToSIM();
    } else if (key == QLatin1String("KEY_SIM2PC")) {
        // Copying to PC from the PC itself is ignored.
        if (m_source == QLatin1String("P")) return;
        if (selectedContacts().isEmpty())
            messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
        else
            Contact_SaveContactToPC();
    } else if (key == QLatin1String("KEY_EXPORT")) {
        openExport();
    }
}

void frmContact::Contact_ShowEditContact(bool isNew) {
    // The full check applies only to new SIM entries; editing an existing one needs no free slot.
    if (isNew && m_source == QLatin1String("S") && m_ctx.gintSIMPhoneUsed >= m_ctx.gintSIMMaxEntries) {
        messageKey("PHONEBOOK_FULL", Prompter::Critical);
        return;
    }
    // Taken before the editor opens: the list may be filled anew while it is open.
    const QList<ContactRecord> chosen = isNew ? QList<ContactRecord>() : selectedContacts();
    if (!isNew && chosen.isEmpty()) {
        messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
        return;
    }
    frmEditContact editor(m_ctx, frmEditContact::Variant::Contacts, this);
    editor.Form_Load();
    // A new contact goes to the location shown, SIM or PC; an edit opens only the first selected
    // row.
    if (isNew)
        editor.newContact(lblLocation->text());
    else
        editor.editContact(chosen.constFirst());
    // A cancelled editor leaves everything as it was; after a save both the phonebook list and the
    // current group's members are reloaded, since a name or number shown in either may have
    // changed.
    if (exec(editor) != QDialog::Accepted) return;
    Contact_PrepareListView();
    Contact_LoadUserList();
}

void frmContact::Contact_DeletePhoneRec() {
    const QList<ContactRecord> chosen = selectedContacts();
    if (chosen.isEmpty()) {
        messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
        return;
    }
    if (!ask(text("MBOX_CONFIRM_DELETE_PHONEREC"))) return;
    const bool sim = m_source == QLatin1String("S");
    clsWMContact& store = contacts(m_ctx, sim ? m_ctx.gclsSIMContact : m_ctx.gclsPCContact);
    Phonebook pb(m_ctx);
    int simDeleted = 0;
    QStringList failed;
    for (const ContactRecord& c : chosen) {
        // A SIM entry the modem did not delete is kept in the local store too, and its name is
        // reported at the end.
        if (sim && !pb.Modem_DelPhoneRecAtSIM(c.id)) {
            failed << c.name;
            continue;
        }
        const QString loc = sim ? kSIM : kPC;
        store.DeleteDB(loc, c.id);
        // A SIM index is used again by the next entry written; its group rows must not pass to it.
        store.DeleteUserListDB(loc, c.id);
        store.DeletePhoneArray(c.id);
        if (sim) ++simDeleted;
    }
    // Only SIM deletes lower the used count, clamped at zero: 3 used and 5 deleted gives 0, not
    // -2.
    m_ctx.gintSIMPhoneUsed = int16_t(std::max(0, m_ctx.gintSIMPhoneUsed - simDeleted));
    Contact_PrepareListView();
    if (failed.isEmpty())
        messageKey("MBOX_DEL_PHONE_REC_OK", Prompter::Information);
    else
        reportFailed(failed);
}

void frmContact::Contact_SaveContactToSIM() {
    const QList<ContactRecord> chosen = selectedContacts();
    if (chosen.isEmpty()) {
        messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
        return;
    }
    // Every selected entry must fit, or nothing is written: with 250 slots, 248 used and 3 chosen,
    // the check stops here.
    if (m_ctx.gintSIMMaxEntries - m_ctx.gintSIMPhoneUsed < chosen.size()) {
        messageKey("PHONEBOOK_FULL", Prompter::Critical);
        return;
    }
    Phonebook pb(m_ctx);
    QStringList failed;
    int written = 0;
    for (const ContactRecord& c : chosen) {
        // The name is encoded to the SIM's name length before the lookup so it is compared in the
        // form the SIM stores.
        const QString simName = tz_sim_name_encode(m_ctx, c.name, m_ctx.gintSIMMaxNameLen);
        const int found = pb.findPhoneRec(simName, true);
        // found > 0 means an entry of that name exists; declining the overwrite skips this contact
        // and goes on with the next.
        if (found > 0 && !ask(text("CONTACT_ALREADY_EXIST") + u' ' + c.name)) continue;
        if (!pb.Modem_WritePhoneRecToSIM(found, c.number.trimmed(), simName)) {
            failed << c.name;
            continue;
        }
        // Each successful write is followed by a short pause before the next one.
        pb.delay(1);
        ++written;
        // Only a new entry, found 0, raises the used count; an overwrite reuses its slot.
        if (found == 0) ++m_ctx.gintSIMPhoneUsed;
    }
    if (!failed.isEmpty()) reportFailed(failed);
    // The re-read ends with "saved": only when something was.
    if (written > 0) m_reread.start();
}

void frmContact::tmrLoad_Timer() {
    // Reading waits for the next tick; Failed and Done arrive with the timer already stopped and
    // the busy flag cleared.
    switch (m_reread.tick()) {
        case SimReread::State::Reading:
            return;
        case SimReread::State::Failed:
            messageKey("MSG_LOAD_PHONE_BOOK_ERROR", Prompter::Exclamation);
            return;
        case SimReread::State::Done:
            modemUi(m_ctx).setStatus(text("STA_READY"));
            // Reselecting the SIM node reloads the list from the phonebook just read before the
            // saved message shows.
            tvwContact_NodeClick(sourceNode(QStringLiteral("1X")));
            messageKey("MBOX_SAVE_PHONE_REC_OK", Prompter::Information);
            return;
    }
}

void frmContact::Contact_SaveContactToPC() {
    for (const ContactRecord& c : selectedContacts()) {
        const QString name = c.name.trimmed();
        const QString number = c.number.trimmed();
        // A PC contact with the same trimmed name is looked up first; a positive id means one
        // exists.
        const int existing = pcContactIdByName(m_ctx, name);
        if (existing > 0) {
            // The name and number are replaced; the business card the PC contact has stays.
            if (ask(text("CONTACT_ALREADY_EXIST") + u' ' + name)) replacePCContactNumber(m_ctx, existing, number);
            continue;
        }
        clsWMContact contact(m_ctx);
        // A new PC record gets the location PC, an empty second field, the trimmed name and
        // number, and the type chosen by the "+".
        contact.append({kPC, QString(), name, number, pcNumberType(number)});
        contact.InsertDB();
    }
    // The PC node is selected afterwards, so the view shows the PC list even when the copy started
    // from the SIM.
    tvwContact_NodeClick(sourceNode(QStringLiteral("2X")));
    messageKey("MBOX_SAVE_PHONE_REC_OK", Prompter::Information);
}

void frmContact::openExport() {
    const bool sim = m_source == QLatin1String("S");
    frmContactSave window(m_ctx, sim ? frmContactSave::Variant::SIM : frmContactSave::Variant::PC, this);
    window.setContacts(selectedContacts());
    exec(window);
    // Nothing imported means nothing to refresh; an import refreshes the source, the SIM by a
    // timed re-read and the PC by reloading its node.
    if (!window.imported()) return;
    if (sim)
        m_reread.start();
    else
        tvwContact_NodeClick(sourceNode(QStringLiteral("2X")));
}

void frmContact::lvwPhoneBook_ColumnClick(int column) {
    sortByColumn(lvwPhoneBook, column);
}

void frmContact::lvwUserGrp_ColumnClick(int column) {
    sortByColumn(lvwUserGrp, column);
}

bool frmContact::eventFilter(QObject* watched, QEvent* event) {
    // Delete is handled only in Browse mode; on a folder list, or in Pick mode, the key goes on to
    // the default handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        m_mode == Mode::Browse) {
        if (watched == lvwPhoneBook && m_source != QLatin1String("O")) {
            tbrEditContact_ButtonClick(QStringLiteral("KEY_DELETE"));
            return true;
        }
        if (watched == lvwUserGrp) {
            Contact_EditUserList(QStringLiteral("KEY_DELETE"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace dm

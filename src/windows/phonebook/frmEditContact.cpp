/*
 * A modal window for creating or editing one contact held either on the SIM or in the PC
 * phonebook. A caller fills it with newContact or editContact, which record the contact's original
 * location and id. The location radios switch the business-card fields, length limits and preview
 * action through optLoc_Click. Save, from the toolbar or from Return in any field, runs
 * EditContact_CheckValidInput and then saves to whichever location lblLocation holds. Moving a
 * contact between SIM and PC deletes it from the place it came from. A SIM save in the non-Panel
 * variant waits on m_reread, polled by tmrLoad_Timer, before the window closes.
 */
#include "frmEditContact.h"

#include "Direction.h"
#include "PcContacts.h"
#include "codec/SimName.h"
#include "gsm/Phonebook.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/ContactLookup.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace dm {

namespace {

// lblLocation holds one of these two strings, and EditContact_SaveContact compares against them.
const QString kSIM = QStringLiteral("SIM");
const QString kPC = QStringLiteral("PC");

// Digits once "*", "#", blanks and one "+" are taken out; where the "+" stood is the plus-sign
// rule's to judge.
bool isPhoneNumber(QString number) {
    // For example, "+44 12#3" leaves "44123" and passes. "++1" keeps one "+" and fails. "" and
    // "*#" leave nothing and fail.
    number.remove(u'*');
    number.remove(u'#');
    number.remove(u' ');
    // Only the first "+" is taken out.
    if (const qsizetype plus = number.indexOf(u'+'); plus >= 0) number.remove(plus, 1);
    return !number.isEmpty() &&
           std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

frmEditContact::frmEditContact(Deskmate& ctx, Variant variant, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_variant(variant) {
    // The two variants differ in object name. The Panel variant also has no Preview action and
    // closes right after a SIM save.
    setObjectName(variant == Variant::Panel ? QStringLiteral("frmEditContact2") : QStringLiteral("frmEditContact"));
    setModal(true);
    buildUi();
    tmrLoad.setObjectName(QStringLiteral("tmrLoad"));
    // Connected here but not started here.
    connect(&tmrLoad, &QTimer::timeout, this, [this] { tmrLoad_Timer(); });
}

QString frmEditContact::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

QLineEdit* frmEditContact::addField(QFormLayout* form, const char* name, const char* labelKey) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    // Return in any field acts as the Save button.
    connect(box, &QLineEdit::returnPressed, this, [this] { tbrTop_ButtonClick(QStringLiteral("KEY_SAVE")); });
    auto* label = new QLabel(text(labelKey), this);
    label->setBuddy(box);
    // The accessible name repeats the label's caption.
    box->setAccessibleName(label->text());
    form->addRow(label, box);
    return box;
}

void frmEditContact::buildUi() {
    auto* layout = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, const char*> keys[] = {{"KEY_SAVE", "FRMEDITCONTACT_save"},
                                                        {"KEY_PREVIEW", "FRMEDITCONTACT_preview"}};
    for (const auto& [key, caption] : keys) {
        // In the Panel variant no Preview action exists, so optLoc_Click's lookup for it finds
        // nothing.
        if (m_variant == Variant::Panel && QLatin1String(key) == QLatin1String("KEY_PREVIEW")) continue;
        QAction* action = tbrTop->addAction(text(caption));
        action->setObjectName(QLatin1String(key));
        // Copied into a QString so that the lambda holds its own key.
        const QString k = QLatin1String(key);
        connect(action, &QAction::triggered, this, [this, k] { tbrTop_ButtonClick(k); });
    }
    layout->addWidget(tbrTop);

    auto* main = new QFormLayout;
    txtName = addField(main, "txtName", "BIZCARD_name");
    txtPhoneNo = addField(main, "txtPhoneNo", "BIZCARD_phone");
    layout->addLayout(main);

    auto* fraLocation = new QGroupBox(text("FRMEDITCONTACT_fraLocation"), this);
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    auto* locRow = new QHBoxLayout(fraLocation);
    optLocSIM = new QRadioButton(text("FRMCONTACT__STA_SIM_PHONEBOOK"), fraLocation);
    optLocSIM->setObjectName(QStringLiteral("optLocSIM"));
    optLocPC = new QRadioButton(text("FRMCONTACT__STA_PC_PHONEBOOK"), fraLocation);
    optLocPC->setObjectName(QStringLiteral("optLocPC"));
    locRow->addWidget(optLocSIM);
    locRow->addWidget(optLocPC);
    locRow->addStretch();
    connect(optLocSIM, &QRadioButton::clicked, this, [this] { optLoc_Click(kSIM); });
    connect(optLocPC, &QRadioButton::clicked, this, [this] { optLoc_Click(kPC); });
    layout->addWidget(fraLocation);

    fraBusinessCard = new QGroupBox(text("FRMEDITCONTACT_fraBusinessCard"), this);
    fraBusinessCard->setObjectName(QStringLiteral("fraBusinessCard"));
    auto* card = new QFormLayout(fraBusinessCard);
    txtCompany = addField(card, "txtCompany", "BIZCARD_company_name");
    txtOffTel = addField(card, "txtOffTel", "BIZCARD_office_tel");
    txtOffFax = addField(card, "txtOffFax", "BIZCARD_office_fax");
    txtMobileNo = addField(card, "txtMobileNo", "BIZCARD_mobile_tel");
    txtHomeTel = addField(card, "txtHomeTel", "BIZCARD_home_tel");
    txtEmail = addField(card, "txtEmail", "BIZCARD_email");
    txtURL = addField(card, "txtURL", "BIZCARD_url");
    layout->addWidget(fraBusinessCard);
    layout->addStretch();

    // These hidden labels hold the chosen location, which saving reads, and the contact's id.
    lblLocation = new QLabel(this);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->hide();
    lblContactID = new QLabel(this);
    lblContactID->setObjectName(QStringLiteral("lblContactID"));
    lblContactID->hide();

    // Only the five number fields get the key filter; name, company, email and URL accept any
    // text.
    for (QLineEdit* box : {txtPhoneNo, txtOffTel, txtOffFax, txtMobileNo, txtHomeTel}) {
        box->installEventFilter(this);
        setNumberDirection(box);
    }
    setMinimumWidth(380);
}

void frmEditContact::Form_Load() {
    // The SIM phonebook is reloaded only while gintModemState is 0; the status ends at ready
    // either way.
    if (m_ctx.gintModemState == 0) {
        modemUi(m_ctx).setStatus(text("EDITCONTACT"));
        Phonebook(m_ctx).Global_ReloadSIMPhoneBook();
    }
    setLanguageDirection(m_ctx, this);
    SetWindowCharSet(m_ctx, this);
    modemUi(m_ctx).setStatus(text("STA_READY"));
}

void frmEditContact::newContact(const QString& location, const QString& number) {
    setWindowTitle(text("FRMEDITCONTACT_frmNewContact"));
    // An empty origin makes the save insert a new record rather than update one.
    m_origLoc.clear();
    m_origID.clear();
    lblContactID->clear();
    txtPhoneNo->setText(number);
    // Any location other than "SIM" opens the new contact as a PC contact.
    optLoc_Click(location == kSIM ? kSIM : kPC);
}

void frmEditContact::editContact(const ContactRecord& c) {
    setWindowTitle(text("FRMEDITCONTACT_frmEditContact"));
    m_origLoc = Global_GetCardID(c.loc);
    m_origID = c.id.trimmed();
    lblContactID->setText(m_origID);
    // The SIM's contacts carry a blank in the fields it does not keep.
    const std::pair<QLineEdit*, QString> values[] = {
        {txtName, c.name},        {txtPhoneNo, c.number},   {txtCompany, c.company},
        {txtOffTel, c.officeTel}, {txtOffFax, c.officeFax}, {txtMobileNo, c.mobile},
        {txtHomeTel, c.homeTel},  {txtEmail, c.email},      {txtURL, c.url}};
    // Values are trimmed, which removes the blanks the SIM's contacts carry in fields it does not
    // keep.
    for (const auto& [box, value] : values) box->setText(value.trimmed());
    // Any original location other than "PC" shows the contact as a SIM one.
    optLoc_Click(m_origLoc);
}

void frmEditContact::optLoc_Click(const QString& location) {
    // Only PC contacts show the business card and can be previewed; SIM contacts get the SIM
    // length limits.
    const bool pc = location == kPC;
    lblLocation->setText(pc ? kPC : kSIM);
    (pc ? optLocPC : optLocSIM)->setChecked(true);
    fraBusinessCard->setVisible(pc);
    limitLengths(!pc);
    if (QAction* preview = tbrTop->findChild<QAction*>(QStringLiteral("KEY_PREVIEW"))) preview->setEnabled(pc);
}

void frmEditContact::limitLengths(bool sim) {
    const std::pair<QLineEdit*, int> limits[] = {{txtName, m_ctx.gintSIMMaxNameLen},
                                                 {txtPhoneNo, m_ctx.gintSIMMaxNoLen}};
    for (const auto& [box, limit] : limits) {
        // setMaxLength cuts the text to the new length: a longer stored value keeps its own.
        const int length = sim && limit > 0 ? std::max(limit, int(box->text().size())) : 32767;
        box->setMaxLength(length);
    }
}

void frmEditContact::done(int result) {
    // A pending SIM re-read is stopped on every way the window closes.
    m_reread.stop();
    QDialog::done(result);
}

bool frmEditContact::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Only a single printable character typed without Ctrl reaches the check, so Backspace,
        // arrows and Ctrl shortcuts pass. Returning true swallows the key. The filter sits only on
        // the line edits from buildUi, which makes the cast hold.
        if (typed.size() == 1 && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !numberKeyPress(static_cast<QLineEdit*>(watched), typed.at(0));
    }
    return QDialog::eventFilter(watched, event);
}

bool frmEditContact::numberKeyPress(QLineEdit* box, QChar key) {
    // Digits and "+" are accepted in every number field. "*" and "#" are accepted only in the main
    // phone field; any other character brings a message and is dropped.
    if ((key >= u'0' && key <= u'9') || key == u'+') return true;
    if (box == txtPhoneNo) {
        if (key == u'*' || key == u'#') return true;
        message(QStringLiteral("FRMEDITCONTACT_strMsg_txtPhoneNo"), Prompter::Critical);
        return false;
    }
    message(QStringLiteral("FRMEDITCONTACT_strMsg_txthomeTel"), Prompter::Critical);
    return false;
}

void frmEditContact::message(const QString& key, int style) {
    // Unlike ask, this takes a text key and looks up its text here.
    if (m_ctx.prompter) m_ctx.prompter->messageBox(Get_Text(m_ctx, key), style, text("VANTOR_DESKMATE"));
}

bool frmEditContact::ask(const QString& question) {
    return m_ctx.prompter && m_ctx.prompter->messageBox(question, Prompter::YesNo | Prompter::Question,
                                                        text("VANTOR_DESKMATE")) == Prompter::Yes;
}

// Checks run in order: name, empty number, number form, the plus-sign rule, email, then the other
// numbers. The first failure stops the save.
bool frmEditContact::EditContact_CheckValidInput() {
    Phonebook pb(m_ctx);
    const QString number = txtPhoneNo->text().trimmed();
    if (txtName->text().trimmed().isEmpty()) {
        message(QStringLiteral("FRMEDITCONTACT_strMsg_name"), Prompter::Exclamation);
        txtName->setFocus();
        return false;
    }
    if (number.isEmpty()) {
        message(QStringLiteral("FRMEDITCONTACT_strMsg_phone"), Prompter::Exclamation);
        txtPhoneNo->setFocus();
        return false;
    }
    if (!isPhoneNumber(number)) {
        message(QStringLiteral("MBOX_INVALID_PHONE_NO"), Prompter::Exclamation);
        txtPhoneNo->setFocus();
        return false;
    }
    // No message is shown here when the plus-sign rule refuses the number.
    if (!pb.Global_PlusSignConstraint(number)) return false;
    const QString email = txtEmail->text().trimmed();
    // An email needs only an "@"; an empty one is allowed.
    if (!email.isEmpty() && !email.contains(u'@')) {
        message(QStringLiteral("MBOX_INVALID_EMAIL"), Prompter::Exclamation);
        txtEmail->setFocus();
        return false;
    }
    // The other number fields face only the plus-sign rule, and an empty one is skipped.
    for (QLineEdit* box : {txtOffTel, txtOffFax, txtMobileNo, txtHomeTel}) {
        const QString other = box->text().trimmed();
        if (!other.isEmpty() && !pb.Global_PlusSignConstraint(other)) {
            box->setFocus();
            return false;
        }
    }
    return true;
}

ContactRecord frmEditContact::fields() const {
    const QString number = txtPhoneNo->text().trimmed();
    // The values follow ContactRecord's member order. The location is always PC, and the id is the
    // original one, which is empty for a new contact.
    return {kPC,
            m_origID,
            txtName->text().trimmed(),
            number,
            pcNumberType(number),
            txtCompany->text().trimmed(),
            txtOffTel->text().trimmed(),
            txtOffFax->text().trimmed(),
            txtMobileNo->text().trimmed(),
            txtHomeTel->text().trimmed(),
            txtEmail->text().trimmed(),
            txtURL->text().trimmed()};
}

void frmEditContact::removeFromSIM(const QString& index) {
    // The record is deleted from the modem first, then from the cached SIM lists; the used count
    // never drops below zero.
    Phonebook(m_ctx).Modem_DelPhoneRecAtSIM(index);
    if (m_ctx.gclsSIMContact) {
        m_ctx.gclsSIMContact->DeleteDB(kSIM, index);
        m_ctx.gclsSIMContact->DeleteUserListDB(kSIM, index);
        m_ctx.gclsSIMContact->DeletePhoneArray(index);
    }
    if (m_ctx.gintSIMPhoneUsed > 0) --m_ctx.gintSIMPhoneUsed;
}

bool frmEditContact::saveToSIM(const QString& name, const QString& number) {
    Phonebook pb(m_ctx);
    const QString simName = tz_sim_name_encode(m_ctx, name, m_ctx.gintSIMMaxNameLen);
    // When editing a SIM contact, its own index is written over; otherwise 0 is passed, as for a
    // new record.
    const int own = m_origLoc == kSIM ? m_origID.toInt() : 0;
    const int found = pb.findPhoneRec(simName, true);
    const bool other = found > 0 && found != own;
    // Only another record with the same encoded name brings the question, not the contact's own.
    if (other && !ask(text("CONTACT_ALREADY_EXIST") + u' ' + name)) return false;
    if (!pb.Modem_WritePhoneRecToSIM(own, number, simName)) {
        if (m_ctx.prompter)
            m_ctx.prompter->messageBox(text("ERROR") + QStringLiteral(": ") + name, Prompter::Critical,
                                       text("VANTOR_DESKMATE"));
        return false;
    }
    // The duplicate is deleted only after the write succeeded. For example, editing index 5 while
    // index 9 has the same name writes to 5 and then deletes 9.
    if (other) pb.Modem_DelPhoneRecAtSIM(QString::number(found));
    // A contact moved from the PC is removed from the PC database.
    if (m_origLoc == kPC) {
        clsWMContact old(m_ctx);
        old.DeleteDB(kPC, m_origID);
        old.DeleteUserListDB(kPC, m_origID);
    }
    if (m_variant == Variant::Panel) {
        // The SIM's list is read again the next time a phonebook is shown.
        m_ctx.gblnSIMPhoneBookLoaded = false;
        modemUi(m_ctx).setStatus(text("STA_READY"));
        message(QStringLiteral("MBOX_SAVE_PHONE_REC_OK"), Prompter::Information);
        accept();
        return true;
    }
    modemUi(m_ctx).setStatus(text("STA_SIM_PHONEBOOK"));
    // The window stays open until tmrLoad_Timer sees the re-read done.
    m_reread.start();
    return true;
}

bool frmEditContact::saveToPC(const QString& name) {
    const int existing = pcContactIdByName(m_ctx, name);
    // A name found under the contact's own PC id is not a duplicate.
    const bool self = m_origLoc == kPC && QString::number(existing) == m_origID;
    if (existing > 0 && !self && !ask(text("CONTACT_ALREADY_EXIST") + u' ' + name)) return false;
    clsWMContact contact(m_ctx);
    contact.append(fields());
    // A PC contact is updated in place; a new contact, or one coming from the SIM, is inserted.
    const bool stored = m_origLoc == kPC ? contact.UpdateDB(m_origID, kPC) : contact.InsertDB();
    // If storing fails, the window stays open without a message.
    if (!stored) return false;
    // The SIM copy is removed only after the PC record is stored.
    if (m_origLoc == kSIM) removeFromSIM(m_origID);
    modemUi(m_ctx).setStatus(text("STA_PC_PHONEBOOK"));
    message(QStringLiteral("MBOX_SAVE_PHONE_REC_OK"), Prompter::Information);
    accept();
    return true;
}

bool frmEditContact::EditContact_SaveContact() {
    const QString name = txtName->text().trimmed();
    const QString number = txtPhoneNo->text().trimmed();
    // The destination is the location last chosen through optLoc_Click, not the original one.
    return lblLocation->text() == kSIM ? saveToSIM(name, number) : saveToPC(name);
}

void frmEditContact::tmrLoad_Timer() {
    if (m_variant == Variant::Panel) {
        // The Panel variant never waits on a re-read.
        tmrLoad.stop();
        return;
    }
    switch (m_reread.tick()) {
        // Still reading: the next tick checks again.
        case SimReread::State::Reading:
            return;
        case SimReread::State::Failed:
            // On failure the window stays open.
            message(QStringLiteral("MSG_LOAD_PHONE_BOOK_ERROR"), Prompter::Exclamation);
            return;
        case SimReread::State::Done:
            modemUi(m_ctx).setStatus(text("STA_READY"));
            message(QStringLiteral("MBOX_SAVE_PHONE_REC_OK"), Prompter::Information);
            accept();
            return;
    }
}

void frmEditContact::EditContact_PreviewBusinessCard() {
    // The business card is formatted from the fields as typed; nothing is saved.
    clsWMContact card(m_ctx);
    card.append(fields());
    card.FormatBusinessCard(false);
}

void frmEditContact::tbrTop_ButtonClick(const QString& key) {
    if (key == QLatin1String("KEY_SAVE")) {
        // The save runs only when validation passes.
        if (EditContact_CheckValidInput()) EditContact_SaveContact();
    } else if (key == QLatin1String("KEY_PREVIEW")) {
        EditContact_PreviewBusinessCard();
    }
}

}  // namespace dm

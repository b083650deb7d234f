/*
 * Manages the SIM phonebook and the three call registers with the AT+CPBS, +CPBR, +CPBW and +CPBF
 * commands. The storage chosen last is remembered in clsWMModem::strCurrPhoneBook, so it is
 * reselected only when it changes. A reload runs in order: the size query, whose responder stores
 * each storage's capacity; then Global_InitPhoneList, which selects the storage and asks for
 * entries 1 to count; then the list responder, which gathers reply pieces in strPhoneListBuff
 * until "\r\nOK" and hands them to Modem_ExtractPhoneRec to fill a clsWMContact list. A listing
 * counts as pending while strSendCmdHdr equals "AT+CPBR=", and finishPendingList reads replies
 * until that clears. Finding and writing a SIM entry read the serial port directly instead of
 * going through the responders.
 */
#include "Phonebook.h"

#include "AtText.h"
#include "GsmResponders.h"
#include "PhonebookReplies.h"
#include "codec/SimName.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/UnsolicitedCodes.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/clsWMContact.h"

namespace dm {

// Asks for the index range of LD, RC, MC and SM in one line. SM comes last, so afterwards the
// modem is left on the SIM storage, which the size responder records.
const QString Phonebook::kSizeQuery =
    QStringLiteral("AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";+CPBR=?\r");

namespace {

const QString kModule = QStringLiteral("Modem");
const QString kListHeader = QStringLiteral("AT+CPBR=");
const QString kEndOfReply = QStringLiteral("\r\nOK");
const QString kSIMStorage = QStringLiteral("\"SM\"");
constexpr int kStorageRetrySecs = 30;
// A listing command is sent up to 20 times, with a pause between attempts, until one is accepted.
constexpr int kListAttempts = 20;
constexpr int kSizeLimitSecs = 20;
constexpr int kListingLimitSecs = 60;  // a full SIM phonebook comes within seconds
// However a reply trickles in, a serial-layer write waits no longer than this.
constexpr int kWriteLimitSecs = 30;

// The storage must come with its quotes: "\"SM\"" passes, "SM" does not.
bool isStorage(const QString& storage) {
    for (const char* s : {"\"SM\"", "\"RC\"", "\"MC\"", "\"LD\""})
        if (storage == QLatin1String(s)) return true;
    return false;
}

// Creates the shared list on first use and keeps it in the given pointer, so later calls reuse it.
clsWMContact& contacts(Deskmate& ctx, std::shared_ptr<clsWMContact>& list) {
    if (!list) list = std::make_shared<clsWMContact>(ctx);
    return *list;
}

}  // namespace

// Retries the selection, with a pause between tries, until the modem returns a non-zero result.
// After 30 seconds it gives 0. The first attempt is always made.
int16_t Phonebook::Modem_SetPhoneStorage(const QString& storage) {
    Modem modem(m_ctx);
    const qint64 start = m_ctx.clock->seconds();
    while (true) {
        if (modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CPBS="), storage + u'\r') != 0) return -1;
        if (m_ctx.clock->seconds() - start >= kStorageRetrySecs) return 0;
        m_ctx.clock->pause();
    }
}

bool Phonebook::checkNumber(const QString& number) {
    // Global_PlusSignConstraint shows its own message, so only the dialable check shows one here.
    if (!Global_PlusSignConstraint(number)) return false;
    if (isDialableNumber(number)) return true;
    gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_PHONE_NO")), Prompter::Exclamation, 1);
    return false;
}

// Each Global_EndOfPhoneList call reads and handles one reply, so this loop drives the listing on
// to its end. It returns true at once when no listing is pending.
bool Phonebook::finishPendingList() {
    const qint64 start = m_ctx.clock->seconds();
    while (!Global_EndOfPhoneList()) {
        if (m_ctx.clock->seconds() - start >= kListingLimitSecs) {
            // Clearing the header stops later calls from treating the listing as pending.
            m_ctx.gclsModem->strSendCmdHdr.clear();  // the rest of the listing is not coming
            reportModemSilent(m_ctx, QStringLiteral("phonebook listing"));
            return false;
        }
    }
    return true;
}

bool Phonebook::selectSIMStorage() {
    // A listing still arriving would otherwise be read while the storage changes under it.
    finishPendingList();
    clsWMModem& modem = *m_ctx.gclsModem;
    // Nothing chosen since the modem's state was reset: it is on its own default, the SIM's.
    if (modem.strCurrPhoneBook == kSIMStorage || modem.strCurrPhoneBook.isEmpty()) return true;
    if (!Modem_SetPhoneStorage(kSIMStorage)) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_SET_PHONE_STORAGE_ERR")) + u' ' + kSIMStorage,
                       Prompter::Exclamation, 2);
        return false;
    }
    modem.strCurrPhoneBook = kSIMStorage;
    return true;
}

// Index 0 leaves the location empty, so the modem picks a free one. For example (5, "+331234",
// 145, "Ann") gives 5,"+331234",145,"Ann" followed by a carriage return, while index 0 starts the
// parameter with the comma.
QString Phonebook::writeParameter(int index, const QString& number, const QString& name, int16_t type) const {
    return (index == 0 ? QString() : QString::number(index)) + QStringLiteral(",\"") + number + QStringLiteral("\",") +
           QString::number(type) + QStringLiteral(",\"") + quotableName(name) + QStringLiteral("\"\r");
}

int16_t Phonebook::Modem_WritePhoneRecToSIM(int index, const QString& typed, const QString& name) {
    const QString number = typedNumber(typed);
    if (!checkNumber(number) || !selectSIMStorage()) return 0;
    // 145 marks an international number and 129 any other. After checkNumber a '+' can only be the
    // first character, so this agrees with the startsWith test in writePhoneRec.
    const int16_t type = number.contains(u'+') ? 145 : 129;
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CPBW="), writeParameter(index, number, name, type))
               ? -1
               : 0;
}

int16_t Phonebook::Modem_DelPhoneRecAtSIM(const QString& index) {
    // A zero or negative index sends nothing. An index with no number and type erases that
    // location.
    const int16_t i = leadingNumber(index);
    if (i <= 0 || !selectSIMStorage()) return 0;
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CPBW="), QString::number(i) + u'\r') ? -1 : 0;
}

int16_t Phonebook::Modem_DelCalls(const QString& selector) {
    // The modem takes the register with its quotes ("MC"); only the three call registers go out.
    const QString book = selector.trimmed();
    // For example, " \"RC\" " trims to "\"RC\"" and is sent. "\"SM\"" and anything unquoted give
    // 0.
    if (!isStorage(book) || book == QLatin1String("\"SM\"")) return 0;
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+WDCP="), book + u'\r') ? -1 : 0;
}

int16_t Phonebook::Global_InitPhoneList(const QString& storage, int count) {
    const QString book = storage.trimmed();
    if (!isStorage(book)) {
        gFunct_DispMsg(
            m_ctx,
            Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_PHONE_STORAGE")) + QStringLiteral(" (") + storage + u')',
            Prompter::Exclamation, 1);
        return 0;
    }
    clsWMModem& modem = *m_ctx.gclsModem;
    // A listing of another storage still coming in would be parsed as this one's.
    finishPendingList();
    if (book != modem.strCurrPhoneBook) {
        if (!Modem_SetPhoneStorage(book)) {
            gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_SET_PHONE_STORAGE_ERR")) + u' ' + book,
                           Prompter::Exclamation, 1);
            return 0;
        }
        modem.strCurrPhoneBook = book;
    }
    modemUi(m_ctx).setStatus(Get_Text(m_ctx, QStringLiteral("MSG_LOADING")));
    m_ctx.strPhoneListBuff.clear();
    int16_t result = 0;
    // Stops at the first accepted send. After 20 refusals, result stays 0.
    for (int attempt = 0; attempt < kListAttempts && !result; ++attempt) {
        if (attempt > 0) m_ctx.clock->pause();
        result =
            Modem(m_ctx).Modem_SendCmdWaitReply(kListHeader, QStringLiteral("1,") + QString::number(count) + u'\r');
    }
    // The failure goes to the status line only while the splash screen shows.
    if (!result && m_ctx.gblnSplashShowing)
        modemUi(m_ctx).setStatus(Get_Text(m_ctx, QStringLiteral("MSG_LOAD_PHONE_BOOK_ERROR")));
    return result ? -1 : 0;
}

// -1 when no listing is pending. Otherwise one reply is handled, and -1 means that reply ended the
// listing, because the list responder clears the header once its final OK arrives.
int16_t Phonebook::Global_EndOfPhoneList() {
    if (m_ctx.gclsModem->strSendCmdHdr != kListHeader) return -1;
    Modem(m_ctx).Modem_ReadProcessReply();
    return m_ctx.gclsModem->strSendCmdHdr != kListHeader ? -1 : 0;
}

// Returns -1 at once when already loaded. gblnPhoneBookBusy keeps the GPRS timer tick from sending
// commands meanwhile and is cleared on every path below.
int16_t Phonebook::Global_ReloadSIMPhoneBook() {
    if (m_ctx.gblnSIMPhoneBookLoaded) return -1;
    m_ctx.gblnPhoneBookBusy = true;
    // Indications that come during the transfer are served once it is over.
    ExchangeScope exchange(m_ctx);
    finishPendingList();
    Modem modem(m_ctx);
    clsWMModem& state = *m_ctx.gclsModem;
    m_ctx.strPhoneSizeBuff.clear();
    const qint64 start = m_ctx.clock->seconds();
    int16_t ok = modem.Modem_SendCmdWaitReply(kSizeQuery);
    // A size reply cut into pieces leaves the header set until its last piece is parsed.
    while (!ok && state.strSendCmdHdr == kSizeQuery && m_ctx.clock->seconds() - start < kSizeLimitSecs)
        ok = modem.Modem_ReadProcessReply();
    // Still set after 20 seconds: the size reply never finished, so the header is cleared to stop
    // it being treated as pending.
    if (state.strSendCmdHdr == kSizeQuery) {
        state.strSendCmdHdr.clear();
        reportModemSilent(m_ctx, QStringLiteral("phonebook sizes"));
    }
    // The listing asks for as many locations as the size responder reported for the SIM.
    if (ok && Global_InitPhoneList(kSIMStorage, state.intSIMPhoneLocCnt)) {
        ok = finishPendingList() ? -1 : 0;
        if (ok) m_ctx.gblnSIMPhoneBookLoaded = true;
    } else {
        ok = 0;
    }
    m_ctx.gblnPhoneBookBusy = false;
    return ok ? -1 : 0;
}

int16_t Phonebook::Global_PlusSignConstraint(const QString& number) {
    // A '+' anywhere but first is refused: "+331234" passes and "0+33" fails. With no '+', the
    // result is -1.
    if (number.indexOf(u'+') >= 1) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_PLUS_SIGN_CONTRAINT")), Prompter::Exclamation, 1);
        return 0;
    }
    return -1;
}

int16_t Phonebook::Global_LoadToPhoneList(PhoneListView& list, const QString& title) {
    // The list is chosen by its window title in the current language. The PC list is queried from
    // its database before it is shown.
    if (title == Get_Text(m_ctx, QStringLiteral("FRMCONTACT__STA_SIM_PHONEBOOK")))
        return contacts(m_ctx, m_ctx.gclsSIMContact).LoadToPhoneList(list, true) ? -1 : 0;
    if (title == Get_Text(m_ctx, QStringLiteral("FRMCONTACT__STA_PC_PHONEBOOK"))) {
        clsWMContact& pc = contacts(m_ctx, m_ctx.gclsPCContact);
        return pc.QueryToArray(QStringLiteral("PC")) && pc.LoadToPhoneList(list, true) ? -1 : 0;
    }
    if (title == Get_Text(m_ctx, QStringLiteral("STA_USER_GRP")))
        return contacts(m_ctx, m_ctx.gclsGrpContact).LoadToPhoneList(list, true) ? -1 : 0;
    gFunct_DispMsg(m_ctx,
                   Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_LIST_TITLE")) + QStringLiteral(" (") + title + u')',
                   Prompter::Exclamation, 1);
    return 0;
}

int16_t Phonebook::Modem_PhoneBookSettingResponse(const QString& reply) {
    gFunct_TraceLine(m_ctx, QStringLiteral("Modem_PhonebookSettingResponse : 0 ") + reply, 1);
    QString& buffer = m_ctx.strPhoneSizeBuff;
    // A failed reply drops whatever was gathered, so the next reply starts fresh.
    if (Modem(m_ctx).replyFailed(reply)) {
        buffer.clear();
        return 0;
    }
    // A storage selection is answered by OK alone, behind the echo of the command while echo
    // is on; the final OK of a size reply read in pieces is no acknowledgement of its own.
    if (m_ctx.gclsModem->strSendCmdHdr == QLatin1String("AT+CPBS=") && reply.contains(QLatin1String("OK"))) return -1;
    // Only with nothing gathered yet does a bare acknowledgement finish the command.
    if (buffer.isEmpty() && isPlainAcknowledgement(reply)) return -1;
    // Once a reply has begun, every further piece belongs to it, whatever it holds.
    if (!buffer.isEmpty() || reply.contains(QStringLiteral("+CPBR:")) || reply.contains(kEndOfReply)) buffer += reply;
    // Returns 0 until the final OK arrives. Pieces that hold neither "+CPBR:" nor that OK are
    // ignored while nothing is gathered.
    if (!buffer.contains(kEndOfReply)) return 0;
    const auto sizes = parsePhonebookSizes(buffer);
    buffer.clear();
    if (!sizes) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("Modem_PhoneBookSettingResponse"));
        return 0;
    }
    clsWMModem& modem = *m_ctx.gclsModem;
    modem.intLastDialPhoneLocCnt = sizes->lastDialled;
    modem.intRecvCallPhoneLocCnt = sizes->received;
    modem.intMissCallPhoneLocCnt = sizes->missed;
    modem.intSIMPhoneLocCnt = sizes->sim;
    // The size query ends on the SIM storage, so that is the storage now selected.
    modem.strCurrPhoneBook = QStringLiteral("\"SM\"");
    m_ctx.gintSIMMaxEntries = sizes->sim;
    m_ctx.gintSIMMaxNoLen = sizes->maxNumberLen;
    m_ctx.gintSIMMaxNameLen = sizes->maxNameLen;
    gFunct_TraceLine(m_ctx, QStringLiteral("Modem_PhonebookSettingResponse : 999"), 1);
    return -1;
}

int16_t Phonebook::Modem_GetSIMPhoneBookList(const QString& reply) {
    gFunct_TraceLine(m_ctx, QStringLiteral("Modem_PopulatePhoneBookList:") + reply, 2);
    QString& buffer = m_ctx.strPhoneListBuff;
    if (Modem(m_ctx).replyFailed(reply)) {
        buffer.clear();
        modemUi(m_ctx).setStatus(QStringLiteral("Error in Phone Book List !"));
        return 0;
    }
    // Gathers pieces the same way as the size responder. An incomplete reply returns -1 here, so
    // the listing goes on, and the header stays set.
    if (!buffer.isEmpty() || reply.contains(QStringLiteral("+CPBR:")) || reply.contains(kEndOfReply)) buffer += reply;
    if (!buffer.contains(kEndOfReply)) return -1;
    const QString listing = buffer;
    buffer.clear();
    if (!Modem_ExtractPhoneRec(listing)) return 0;
    // Clearing the header is what ends the listing for Global_EndOfPhoneList and
    // finishPendingList.
    m_ctx.gclsModem->strSendCmdHdr.clear();
    return -1;
}

int16_t Phonebook::Modem_ExtractPhoneRec(const QString& reply) {
    const QString book = m_ctx.gclsModem->strCurrPhoneBook;
    const bool sim = book == QStringLiteral("\"SM\"");
    if (!sim && !isStorage(book)) {
        const QString text = Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_LIST_TITLE")) + u' ' + book;
        modemUi(m_ctx).setStatus(text);
        gFunct_DispMsg(m_ctx, text, Prompter::Exclamation, 2);
        return 0;
    }
    // SIM entries fill the SIM list, and a call register fills the call list. The list is emptied
    // first, so each listing replaces it completely.
    clsWMContact& list = contacts(m_ctx, sim ? m_ctx.gclsSIMContact : m_ctx.gclsCallContact);
    list.InitClass();
    if (sim) m_ctx.gintSIMPhoneUsed = 0;
    QList<PhoneEntry> entries;
    const bool complete = parsePhoneEntries(reply, &entries).has_value();
    const QString blank = QStringLiteral(" ");
    for (const PhoneEntry& e : entries) {
        list.append({QStringLiteral("SIM"), e.index, tz_sim_name_decode(m_ctx, e.name), e.number, e.type, blank, blank,
                     blank, blank, blank, blank, blank});
        if (sim) ++m_ctx.gintSIMPhoneUsed;
    }
    // Entries parsed before an incomplete part stay in the list, but the database is not replaced.
    if (!complete) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("Modem_ExtractPhoneRec"));
        return 0;
    }
    // Only the SIM list is written to its database.
    if (sim && !list.ReplaceDB(QStringLiteral("SIM"))) return 0;
    return -1;
}

int16_t Phonebook::Modem_WritePhoneRecResponse(const QString& reply) {
    // -1 only when the final OK arrived and no command error was flagged.
    return Modem(m_ctx).Modem_CheckResponse(reply, kEndOfReply) > 0 && !m_ctx.gblnCmdError ? -1 : 0;
}

int16_t Phonebook::findPhoneRec(const QString& name, bool exact) {
    const QString wanted = quotableName(name.trimmed());
    if (!selectSIMStorage()) return 0;
    ExchangeScope exchange(m_ctx);
    // Sent directly and read back here under ExchangeScope, so indications that arrive meanwhile
    // are served after the read.
    TZ__send_cmd(m_ctx, m_ctx.gintCommPort, QStringLiteral("AT+CPBF=\"") + wanted + QStringLiteral("\"\r"));
    QString reply;
    qint64 start = m_ctx.clock->seconds();
    // Waits at most 5 seconds for "\nOK" or "ERROR". An empty read pauses instead of spinning.
    while (m_ctx.clock->seconds() - start < 5 && !reply.contains(QStringLiteral("\nOK")) &&
           !reply.contains(QStringLiteral("ERROR"))) {
        const QString got = TZ__in_count(m_ctx) > 0 ? TZ__read_from_com(m_ctx, m_ctx.gintCommPort) : QString();
        if (got.isEmpty()) m_ctx.clock->pause();
        reply += got;
    }
    return parseFindReply(reply, wanted, exact);
}

int16_t Phonebook::writePhoneRec(int index, const QString& name, const QString& typed) {
    const QString number = typedNumber(typed);
    if (!checkNumber(number) || !selectSIMStorage()) return 0;
    const int16_t type = number.startsWith(u'+') ? 145 : 129;
    const QString reply = CPBW__send_cmd(QStringLiteral("AT+CPBW=") + writeParameter(index, number, name, type), 3);
    // Its own result codes: 1 for written, -5 for "+CME ERROR: 5", 0 for anything else.
    if (reply.contains(QStringLiteral("\nOK"))) return 1;
    if (reply.contains(QStringLiteral("+CME ERROR: 5"))) return -5;
    return 0;
}

QString Phonebook::CPBW__send_cmd(const QString& command, int limitSecs) {
    gFunct_TraceLine(m_ctx, QStringLiteral("CPBW__send_cmd : ") + command, 1);
    ExchangeScope exchange(m_ctx);
    TZ__send_cmd(m_ctx, m_ctx.gintCommPort, command);
    QString reply;
    const qint64 start = m_ctx.clock->seconds();
    qint64 last = start;
    // Two limits apply: limitSecs since the last data arrived, and kWriteLimitSecs in all. With
    // limitSecs 3, data every 2 seconds keeps the wait going until 30 seconds have passed.
    while (!reply.contains(QStringLiteral("\nOK")) && !reply.contains(QStringLiteral("+CME ERROR: 5")) &&
           m_ctx.clock->seconds() - last <= limitSecs && m_ctx.clock->seconds() - start <= kWriteLimitSecs) {
        // Unsolicited codes are taken out of the read: they do not keep the wait alive.
        const QString got = TZ__in_count(m_ctx) > 0 ? TZ__read_from_com(m_ctx, m_ctx.gintCommPort) : QString();
        if (!got.isEmpty()) {
            reply += got;
            last = m_ctx.clock->seconds();
        } else {
            m_ctx.clock->pause();
        }
    }
    gFunct_TraceLine(m_ctx, QStringLiteral("CPBW__send_cmd (result): ") + reply, 1);
    return reply;
}

void Phonebook::delay(int secs) {
    const qint64 start = m_ctx.clock->seconds();
    while (m_ctx.clock->seconds() - start <= secs) m_ctx.clock->pause();
}

// Each responder is bound to the context's Phonebook, so the engine calls these routines for
// replies to their commands.
void installPhonebookResponders(Deskmate& ctx) {
    ModemResponders& r = Modem::responders(ctx);
    r.Modem_GetSIMPhoneBookList = responder(ctx, &Phonebook::Modem_GetSIMPhoneBookList);
    r.Modem_WritePhoneRecResponse = responder(ctx, &Phonebook::Modem_WritePhoneRecResponse);
    r.Modem_PhoneBookSettingResponse = responder(ctx, &Phonebook::Modem_PhoneBookSettingResponse);
}

}  // namespace dm

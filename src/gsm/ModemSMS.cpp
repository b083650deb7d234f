#include "ModemSMS.h"

#include "AtText.h"
#include "DeliveryReports.h"
#include "ServiceCentre.h"
#include "SmsReplies.h"
#include "codec/Concat.h"
#include "codec/Hex.h"
#include "codec/PduCodec.h"
#include "codec/TextConvert.h"
#include "link/Modem.h"
#include "link/UnsolicitedCodes.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ContactLookup.h"
#include "store/GlobalSMS.h"
#include "store/Recordset.h"
#include "store/SmsStoredText.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSMS.h"

#include <cstdlib>
#include <utility>

namespace dm {

namespace {

const QString kModule = QStringLiteral("Modem");
const QString kListHeader = QStringLiteral("+CMGL:");
const QString kReadHeader = QStringLiteral("+CMGR: ");
const QString kOk = QStringLiteral("\r\nOK");
constexpr int kListingSeconds = 240;
constexpr int kReadSeconds = 5;
constexpr int kSendIdleSeconds = 20;

std::shared_ptr<clsWMSMS>& simList(Deskmate& ctx, std::shared_ptr<clsWMSMS> Deskmate::*list) {
    auto& p = ctx.*list;
    if (!p) p = std::make_shared<clsWMSMS>(ctx);
    return p;
}

// The three SIM lists, made on first use.
QList<clsWMSMS*> simLists(Deskmate& ctx) {
    return {simList(ctx, &Deskmate::gclsSMSInbox).get(), simList(ctx, &Deskmate::gclsSMSOutbox).get(),
            simList(ctx, &Deskmate::gclsSMSDraft).get()};
}

}  // namespace

ModemSMS::ModemSMS(Deskmate& ctx) : m_ctx(ctx) {}

ModemSMS& ModemSMS::of(Deskmate& ctx) {
    if (ctx.gclsSMSCommands) return *ctx.gclsSMSCommands;
    ctx.gclsSMSCommands = std::make_shared<ModemSMS>(ctx);
    ModemSMS* sms = ctx.gclsSMSCommands.get();
    ModemResponders& r = Modem::responders(ctx);
    r.Modem_GetNewSMS = [sms](const QString& reply) { return sms->Modem_GetNewSMS(reply); };
    r.Modem_PopulateSMSList = [sms](const QString& reply) { return sms->Modem_PopulateSMSList(reply); };
    r.Modem_GetServiceCentre = [sms](const QString& reply) { return sms->Modem_GetServiceCentre(reply); };
    r.Modem_SendSMSResponse = [sms](const QString& reply) { return sms->Modem_SendSMSResponse(reply); };
    r.Modem_GetNewSMSResponse = [sms](const QString& reply) { return sms->Modem_GetNewSMSResponse(reply); };
    r.Modem_GetSMSStorageResponse = [sms](const QString& reply) { return sms->Modem_GetSMSStorageResponse(reply); };
    r.Modem_ReloadAllSMS = [sms] { sms->Modem_ReloadAllSMS(); };
    simLists(ctx);
    return *sms;
}

bool ModemSMS::failed(const QString& reply) {
    return Modem(m_ctx).replyFailed(reply);
}

void ModemSMS::serveWhile(const std::function<bool()>& cond, int seconds) {
    Clock& clock = *m_ctx.clock;
    const qint64 start = clock.seconds();
    while (cond() && std::llabs(clock.seconds() - start) < seconds) {
        // What the receive event would do, without running the event loop inside this wait.
        if (TZ__in_count(m_ctx) > 0)
            Modem(m_ctx).Modem_ReadProcessReply();
        else
            clock.pause();
    }
}

int16_t ModemSMS::Modem_GetNewSMS(const QString& text) {
    const std::optional<QString> index = smsIndicationIndex(text);
    if (!index) return 0;
    m_ctx.gclsModem->strNewSMSID = *index;
    // Reading it, and loading the rest when nothing is loaded yet, is one exchange: codes that
    // come meanwhile are served after it.
    ExchangeScope exchange(m_ctx);
    if (m_listing || m_reloading) {
        // Reading it now would take the engine away from the listing; it is read afterwards.
        if (!m_pendingNew.contains(*index)) m_pendingNew << *index;
        return -1;
    }
    if (m_loaded) {
        readNewMessage(*index);
    } else {
        // Read before the first listing: the message moves to the PC inbox, then the rest loads;
        // the other parts of a long message, announced right after, move with it first.
        readNewMessage(*index);
        // A listing that did not end is not started again by every code a stuck modem sends:
        // the panel's own loading tries again.
        if (m_codeListingFailed || smsIndicationIndex(unsolicitedCodes(m_ctx).nextUnit())) return -1;
        Modem_ReloadAllSMS();
        m_codeListingFailed = !m_loaded;
    }
    return -1;
}

void ModemSMS::readNewMessage(const QString& index) {
    static const QString header = QStringLiteral("AT+CMGR=");
    m_ctx.gclsModem->strNewSMSID = index;
    m_readBuffer.clear();
    Modem(m_ctx).Modem_SendCmdWaitReply(header, index + u'\r');
    // The rest of a reply cut into pieces, before another command takes the engine.
    serveWhile([&] { return m_ctx.gclsModem->strSendCmdHdr == header; }, kReadSeconds);
    if (m_ctx.gclsModem->strSendCmdHdr == header) m_ctx.gclsModem->strSendCmdHdr.clear();
}

void ModemSMS::Modem_ReloadAllSMS() {
    if (m_loaded || m_reloading) return;
    ExchangeScope exchange(m_ctx);
    m_reloading = true;
    ui->setStatus(Get_Text(m_ctx, QStringLiteral("LOADING_SMS")));
    Global_InitSMSList();
    serveWhile([&] { return !m_listEnded && !m_listFailed; }, kListingSeconds);
    m_reloading = false;
    if (!m_listEnded) {
        m_listing = false;
        if (m_ctx.gclsModem->strSendCmdHdr == QLatin1String("AT+CMGL=4\r")) m_ctx.gclsModem->strSendCmdHdr.clear();
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("STA_SIM_NOT_READY")), Prompter::Exclamation, 1);
        ui->setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
        return;
    }
    if (Modem_GetSMSStorage() != 0) ui->refreshInbox();
    QList<SMSListItem> items;
    m_ctx.gclsSMSInbox->LoadToSMSList(items, true);
    const QString fresh = Get_Text(m_ctx, QStringLiteral("STA_SMS_STATUS_NEW"));
    if (std::any_of(items.begin(), items.end(), [&](const SMSListItem& i) { return i.statusText == fresh; })) {
        ui->Global_PlayPCBuzzle(QStringLiteral("AT+CMGR="));
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_NEW_INCOMING_MSG")), Prompter::Information, 1);
    }
    m_loaded = true;
    while (!m_pendingNew.isEmpty()) readNewMessage(m_pendingNew.takeFirst());
}

void ModemSMS::Modem_RelistSMS() {
    if (!m_loaded) {
        Modem_ReloadAllSMS();
        return;
    }
    ExchangeScope exchange(m_ctx);
    Global_InitSMSList();
    serveWhile([&] { return !m_listEnded && !m_listFailed; }, kListingSeconds);
    if (!m_listEnded && m_ctx.gclsModem->strSendCmdHdr == QLatin1String("AT+CMGL=4\r"))
        m_ctx.gclsModem->strSendCmdHdr.clear();
    ui->refreshInbox();
}

int16_t ModemSMS::Global_InitSMSList() {
    for (clsWMSMS* list : simLists(m_ctx)) list->InitClass();
    m_listBuffer.clear();
    m_listEnded = false;
    m_listFailed = false;
    m_listing = true;
    if (Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CMGL=4\r")) != 0 || m_listEnded) return -1;
    // An empty read leaves the listing to the receive event; only a refusal ends it here.
    if (!m_listFailed) return -1;
    gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MSG_LOAD_MSG_LIST_ERROR")), Prompter::Exclamation, 1);
    return 0;
}

int16_t ModemSMS::Modem_PopulateSMSList(const QString& reply) {
    if (failed(reply)) {
        m_listing = false;
        m_listFailed = true;
        m_listBuffer.clear();
        m_ctx.gclsModem->strSendCmdHdr.clear();
        return 0;
    }
    // The listing comes in as many pieces as the line and the engine's reads make; it is
    // parsed once, whole.
    m_listBuffer += reply;
    const QString listing = m_listBuffer;
    const qsizetype last = listing.lastIndexOf(kListHeader);
    if (listing.indexOf(kOk, last < 0 ? 0 : last) < 0) return -1;
    m_listEnded = true;
    m_listingDone = true;
    m_codeListingFailed = false;
    m_listing = false;
    m_listBuffer.clear();
    extract(kListHeader, listing);
    m_ctx.gclsModem->strSendCmdHdr.clear();
    return -1;
}

int16_t ModemSMS::extract(const QString& header, const QString& reply) {
    return blnPDUMode ? Modem_ExtractSMS_PDU(header, reply) : Modem_ExtractSMS(header, reply);
}

int16_t ModemSMS::Modem_ExtractSMS_PDU(const QString& header, const QString& reply) {
    QStringList moved;
    QString lastNumber;
    for (const SmsPduEntry& e : smsPduEntries(reply, header, m_ctx.gclsModem->strNewSMSID)) {
        if (e.status == 3) continue;
        const PDU_MSG msg = tz_pdu_decode(m_ctx, e.pdu);
        int32_t codePage = 0;
        SMSRecord r;
        r.SMSid = e.index;
        r.SMSLoc = QStringLiteral("SIM");
        r.SMSStatus = smsStatusWord(e.status);
        r.SMSPhoneNo = msg.SenderNumber();
        r.SMSDateTime = msg.TimeStamp();
        r.SMSText = tz_pdu_text(m_ctx, msg, codePage);
        r.SMSDispText = smsFirstLine(r.SMSText);
        r.SMSRawdata = msg.Message();
        r.SMSEncoding = msg.DataCodingScheme_Alphabet() == 2 ? QStringLiteral("08") : QStringLiteral("00");
        lastNumber = r.SMSPhoneNo;
        if (m_listingDone) {
            addToSimList(r);
        } else if (msg.hasUserDataHeader() && tz_concat_info(msg.Message())) {
            // One part of a long message: the PC inbox would keep it apart from the others, so
            // it stays on the SIM, where the listing that follows shows the message whole.
            continue;
        } else if (Global_PrepareSaveSMSToList(m_ctx, smsMovedText(msg.Message(), msg.DataCodingScheme_Alphabet()),
                                               QStringLiteral("Inbox"), QStringLiteral("REC READ"), QString(),
                                               r.SMSPhoneNo)) {
            // Off the SIM only once its copy is in the database; a failed save leaves it there.
            moved << e.index;
        } else {
            gFunct_TraceLine(m_ctx,
                             QStringLiteral("#Error @ Modem_ExtractSMS_PDU : message ") + e.index +
                                 QStringLiteral(" kept on the SIM, its copy was not saved"),
                             0);
        }
    }
    if (header == kReadHeader) announce(lastNumber);
    for (const QString& index : moved) Modem_DelSMS(index);
    return -1;
}

int16_t ModemSMS::Modem_ExtractSMS(const QString& header, const QString& reply) {
    QString lastNumber;
    for (const SmsTextEntry& e : smsTextEntries(reply, header, m_ctx.gclsModem->strNewSMSID)) {
        SMSRecord r;
        r.SMSid = e.index;
        r.SMSLoc = QStringLiteral("SIM");
        r.SMSStatus = e.status;
        r.SMSPhoneNo = e.number;
        r.SMSName = e.name;
        r.SMSDateTime = e.dateTime;
        r.SMSText = e.text;
        r.SMSDispText = smsFirstLine(e.text);
        lastNumber = e.number;
        addToSimList(r);
    }
    if (header == kReadHeader) announce(lastNumber);
    return -1;
}

void ModemSMS::addToSimList(const SMSRecord& record) {
    // A message announced while the listing ran may be in the listing as well: one entry per index.
    for (clsWMSMS* list : simLists(m_ctx)) list->DeleteSMS(record.SMSid);
    Global_AddToSMSList(m_ctx, record);
}

void ModemSMS::announce(const QString& phoneNo) {
    m_ctx.gstrMsg =
        Get_Text(m_ctx, QStringLiteral("MSG_NEW_INCOMING_MSG_CONSOLE")) + u' ' + GetNameByNumber(m_ctx, phoneNo);
    ui->Global_ShowPanelStatus(m_ctx.gstrMsg);
}

int16_t ModemSMS::Modem_GetNewSMSResponse(const QString& reply) {
    if (failed(reply)) {
        m_readBuffer.clear();
        m_ctx.gclsModem->strSendCmdHdr.clear();
        return 0;
    }
    // The message may come in pieces; it is read once its final OK is in.
    m_readBuffer += reply;
    if (!m_readBuffer.contains(kOk)) return -1;
    const QString whole = std::exchange(m_readBuffer, {});
    if (whole.contains(kReadHeader)) extract(kReadHeader, whole);
    if (ui->Global_PlayPCBuzzle(QStringLiteral("AT+CMGR=")) && ui->currentListCode() == QLatin1String("IBX") &&
        !ui->refreshInbox())
        return 0;
    m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MBOX_NEW_INCOMING_MSG"));
    m_ctx.gclsModem->strSendCmdHdr.clear();
    Modem_GetSMSStorage();
    return -1;
}

int16_t ModemSMS::Modem_DelSMS(const QString& id) {
    clsWMSMS* owner = nullptr;
    for (clsWMSMS* list : simLists(m_ctx))
        if (list->GetLocalIndex(id) >= 0) owner = list;
    const QStringList ids = owner ? owner->GetSMSIds(id) : QStringList{id};
    int16_t result = -1;
    for (const QString& index : ids) {
        const QString answer = TZ__send_wait(m_ctx, QStringLiteral("AT+CMGD=") + index + u'\r', 1);
        // A part the modem did not confirm is still on the SIM and stays in the list.
        if (!answer.contains(QLatin1String("OK")) || answer.contains(QLatin1String("ERROR"))) {
            result = 0;
            continue;
        }
        if (owner) owner->DeleteSMS(index);
    }
    return result;
}

QString ModemSMS::nextConcatReference() {
    auto rs = m_ctx.db->QueryRecordset(QStringLiteral("SELECT * FROM tblsetting"));
    const int16_t ref =
        tz_next_concat_ref(rs && rs->RecordCount() > 0 ? rs->Fields(QStringLiteral("ConcatSMSRef")) : QVariant());
    m_ctx.db->ExecuteSQL(QStringLiteral("update tblsetting set ConcatSMSRef = ?"), {ref});
    return tz_hex2(ref);
}

int16_t ModemSMS::Modem_SendSMS2(const QString& number, const QString& text, int32_t& codePage) {
    if (!blnPDUMode) return 0;
    codePage = codePageOfLanguage(m_ctx.gstrLanguageCode);
    const QString body = text.trimmed();
    const QString to = typedNumber(number);
    const bool ucs2 = tz_needs_ucs2(m_ctx, body);
    if (!isDialableNumber(to)) {
        // Not a number the modem can take; the text is kept in the drafts.
        m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("SENDING_MESSAGE_TO_FAILED")) + u' ' + to;
        saveSentCopy(to, body, ucs2, codePage, false);
        return 0;
    }
    // Without a message centre the modem refuses with an error code the user cannot act on.
    if (strServiceCentre.isEmpty() && readServiceCentre(m_ctx).value_or(QStringLiteral("?")).isEmpty()) {
        m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MBOX_NO_SERVICE_CENTRE"));
        gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, Prompter::Exclamation, 1);
        saveSentCopy(to, body, ucs2, codePage, false);
        return 0;
    }
    DeliveryReports& reports = DeliveryReports::of(m_ctx);
    const bool report = reports.wanted();
    if (report) reports.routeReports();
    const int16_t parts = tz_part_count(m_ctx, body);
    const int reference = parts > 1 ? nextConcatReference().toInt(nullptr, 16) : 0;
    bool sent = true;
    QList<int> messageRefs;
    for (int16_t i = 1; i <= parts && sent; ++i) {
        const QString header = parts > 1 ? tz_concat_header(reference, parts, i, !ucs2) : QString();
        int16_t force = ucs2 ? -1 : 0;
        QString tail = tz_pdu_encode(m_ctx, to, tz_part_text(m_ctx, body, i), header, codePage, force)
                           .section(QStringLiteral("----"), 0, 0);
        if (report) tail = withStatusReportRequest(tail);
        const QString answer = TZ__send_wait_secs(m_ctx, QStringLiteral("AT+CMGS") + tail, kSendIdleSeconds);
        sent = answer.contains(QLatin1String("+CMGS: "));
        if (const std::optional<int> mr = messageReference(answer)) messageRefs << *mr;
    }
    saveSentCopy(to, body, ucs2, codePage, sent);
    if (report && sent) reports.messageSent(messageRefs);
    return sent ? 1 : 0;
}

void ModemSMS::saveSentCopy(const QString& number, const QString& text, bool ucs2, int32_t codePage, bool sent) {
    // The whole text as one message without header, so that it reads back as one.
    int16_t force = ucs2 || tz_has_ucs2_only_chars(text) ? -1 : 0;
    int32_t page = codePage;
    const QStringList pieces = tz_pdu_encode(m_ctx, number, text, QString(), page, force).split(QStringLiteral("----"));
    const QString status = sent ? QStringLiteral("STO SENT") : QStringLiteral("STO UNSENT");
    Global_PrepareSaveSMSToList(m_ctx, smsStoredText(pieces.value(1), pieces.value(2), int(text.size())),
                                smsBoxForStatus(status), status, QString(), number);
}

int16_t ModemSMS::Modem_SendSMSResponse(const QString& reply) {
    QString& header = m_ctx.gclsModem->strSendCmdHdr;
    if (failed(reply)) {
        header.clear();
        return 0;
    }
    if (reply.contains(QLatin1String("\r\n>"))) {
        header.clear();
        return -1;
    }
    const qsizetype cmgs = reply.indexOf(QLatin1String("+CMGS: "));
    if (cmgs < 0) return 0;
    if (reply.indexOf(kOk, cmgs) >= 0) header.clear();
    return -1;
}

int16_t ModemSMS::Modem_GetSMSStorage() {
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CPMS?\r"));
}

int16_t ModemSMS::Modem_GetSMSStorageResponse(const QString& reply) {
    clsWMModem& modem = *m_ctx.gclsModem;
    modem.strSendCmdHdr.clear();
    if (failed(reply)) return 0;
    const std::optional<SmsStorage> storage = smsStorage(reply);
    if (!storage) return 0;
    modem.intSMSCnt = int16_t(storage->used);
    modem.intSMSTotalAvail = int16_t(storage->size);
    modem.blnSMSStorageFull = !(storage->size > storage->used && storage->size >= 1);
    ui->setStorageFullText(modem.blnSMSStorageFull ? QStringLiteral("SMS Full") : QString());
    return -1;
}

int16_t ModemSMS::Modem_GetServiceCentre(const QString& reply) {
    if (failed(reply)) return 0;
    const std::optional<QString> number = smsServiceCentre(reply);
    if (!number) return 0;
    strServiceCentre = *number;
    return -1;
}

}  // namespace dm

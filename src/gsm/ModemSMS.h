#pragma once

#include "SmsUi.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace dm {

struct Deskmate;
struct SMSRecord;

// The SMS commands: listing, reading a new message, deleting, sending, storage counts and the
// service centre. One instance per context (ctx.gclsSMSCommands); its reply routines are
// the engine's responders for the message headers.
class ModemSMS {
  public:
    explicit ModemSMS(Deskmate& ctx);

    // The context's instance, made and hooked into the engine on first use.
    static ModemSMS& of(Deskmate& ctx);

    int16_t Modem_GetNewSMS(const QString& text);
    // The full reload of the SIM's messages; nothing once they are loaded.
    void Modem_ReloadAllSMS();
    int16_t Modem_GetNewSMSResponse(const QString& reply);
    int16_t Modem_PopulateSMSList(const QString& reply);
    int16_t Modem_ExtractSMS_PDU(const QString& header, const QString& reply);
    int16_t Modem_ExtractSMS(const QString& header, const QString& reply);
    int16_t Modem_DelSMS(const QString& id);
    // 1 when every part was accepted, 0 otherwise; the copy goes to the outbox or the drafts.
    int16_t Modem_SendSMS2(const QString& number, const QString& text, int32_t& codePage);
    int16_t Modem_SendSMSResponse(const QString& reply);
    int16_t Modem_GetSMSStorage();
    int16_t Modem_GetSMSStorageResponse(const QString& reply);
    int16_t Modem_GetServiceCentre(const QString& reply);

    // Lists the SIM again, to its end, when the messages were loaded before; else the full reload.
    void Modem_RelistSMS();
    // Empties the SIM lists and starts a listing.
    int16_t Global_InitSMSList();
    bool Global_EndOfSMSList() const { return m_listEnded; }

    bool blnPDUMode = true;    // the program drives the modem in PDU mode ("AT+CMGF=0")
    QString strServiceCentre;  // from the last "AT+CSCA?" answer
    std::shared_ptr<SmsUi> ui = std::make_shared<SmsUi>();

  private:
    bool failed(const QString& reply);
    int16_t extract(const QString& header, const QString& reply);
    // Reads and dispatches what the modem sends while cond holds, for at most seconds.
    void serveWhile(const std::function<bool()>& cond, int seconds);
    void readNewMessage(const QString& index);
    void addToSimList(const SMSRecord& record);
    void announce(const QString& phoneNo);
    QString nextConcatReference();
    void saveSentCopy(const QString& number, const QString& text, bool ucs2, int32_t codePage, bool sent);

    Deskmate& m_ctx;
    bool m_loaded = false;       // the full reload has run
    bool m_listingDone = false;  // a complete listing has been received, ever
    bool m_listEnded = false;    // the listing now started has ended
    bool m_listFailed = false;
    bool m_listing = false;  // a listing is being collected
    bool m_reloading = false;
    bool m_codeListingFailed = false;  // a listing started for a new message did not end
    QString m_listBuffer;
    QString m_readBuffer;
    QStringList m_pendingNew;  // indications that came while a listing ran
};

}  // namespace dm

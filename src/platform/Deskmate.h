#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

namespace dm {

class Clock;
class ComPortFactory;
class Prompter;
class Sound;
class Printer;
class Launcher;
class Notifier;
class ModalHook;
class IniFile;
class clsWMModem;
class frmComms;
class clsWMSetting;
class clsWMDBConnect;
class clsWMSMS;
class clsWMContact;
class clsWMUserGrp;
class ModemSMS;
class Ussd;
class DeliveryReports;
struct ModemResponders;
class ModemUi;
class UnsolicitedCodes;
class AtTraffic;
struct NameLookupCache;
class CallPanel;
class PinWindows;
class CodePageDb;
class CodeMap;

// The program's shared context: the platform services and what the modules share, under
// the names the modules use. Each test builds a fresh one with fakes, so nothing leaks
// between tests. Members are shared_ptr so that this header needs no module's definition.
struct Deskmate {
    // Platform services.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<ComPortFactory> ports;
    std::shared_ptr<Prompter> prompter;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<Printer> printer;
    std::shared_ptr<Launcher> launcher;
    std::shared_ptr<Notifier> notifier;  // desktop notifications; none shown without it
    std::shared_ptr<ModalHook> modal;    // our own modal windows

    // Program folder (<root>/bin) and the executable's base name, for the program's files.
    QString programFolder;
    QString baseName = QStringLiteral("deskmate");

    // Logging and texts.
    int16_t gintTraceLevel = 1;
    bool gblnTrace2 = true;
    QString gstrLanguageCode = QStringLiteral("EN");
    // Message key (upper case) -> text in the language; filled by the first lookup (Get_Text).
    mutable QHash<QString, QString> gcolText;

    // Modem link and engine.
    std::shared_ptr<clsWMModem> gclsModem;
    std::shared_ptr<frmComms> comms;
    int16_t gintCommPort = 0;
    QString gstrMsg;
    bool gblnCmdError = false;
    int16_t gintModemState = 0;
    QString gstrSIMState;
    bool gblnPhoneBookBusy = false;
    std::shared_ptr<UnsolicitedCodes> unsolicited;  // codes read during exchanges, not yet served
    std::shared_ptr<AtTraffic> atTraffic;           // the port's recent lines, for the modem log window

    // Modem services.
    std::shared_ptr<ModemResponders> responders;  // response routines, filled in by the services
    std::shared_ptr<ModemUi> modemUi;             // what the modem services show on the main panel
    int16_t gintSMSReadCount = 0;                 // message reads dispatched
    QString gstrOperLongName;                     // from the last "AT+WOPN=" answer
    QString gstrNetworkList;                      // operator scan answer, collected until complete
    bool gblnGPRS = false;                        // the last GPRS registration query succeeded
    bool gblnGPRSAttached = false;                // the last GPRS attach was answered
    bool gblnResetBaudOnClose = false;            // the close sequence ends with automatic baud rate
    bool gblnDialling = false;                    // a call attempt is in progress

    // SIM phonebook and calls.
    int16_t gintSIMMaxEntries = 0;
    int16_t gintSIMMaxNoLen = 0;
    int16_t gintSIMMaxNameLen = 0;
    int16_t gintSIMPhoneUsed = 0;
    bool gblnSIMPhoneBookLoaded = false;
    bool gblnSplashShowing = false;  // start-up sets it while its splash window is on screen
    QString strPhoneSizeBuff;        // a size reply read in several pieces
    QString strPhoneListBuff;        // an entry listing read in several pieces
    int16_t intRingCount = 0;
    int16_t intWaitingRingCount = 0;
    int16_t intLastActiveCalls = 0;          // active calls at the last status refresh
    std::shared_ptr<CallPanel> callPanel;    // number box, status, duration and call controls
    std::shared_ptr<PinWindows> pinWindows;  // the PIN and PUK windows; text prompts without them

    // Storage.
    std::shared_ptr<clsWMDBConnect> db;      // main database
    std::shared_ptr<CodePageDb> codePageDb;  // Chinese code-page tables, read-only
    std::shared_ptr<CodeMap> thaiMap;        // thai.bin
    std::shared_ptr<CodeMap> hebrewMap;      // hebrew.bin
    std::shared_ptr<clsWMSetting> gclsSetting;
    std::shared_ptr<clsWMSMS> gclsSMS;
    std::shared_ptr<clsWMSMS> gclsSMSInbox;  // the SIM's messages by box
    std::shared_ptr<clsWMSMS> gclsSMSOutbox;
    std::shared_ptr<clsWMSMS> gclsSMSDraft;
    std::shared_ptr<ModemSMS> gclsSMSCommands;  // the SMS commands and their state
    std::shared_ptr<Ussd> ussd;                 // service codes
    std::shared_ptr<DeliveryReports> deliveryReports;
    std::shared_ptr<clsWMContact> gclsSIMContact;
    std::shared_ptr<clsWMContact> gclsPCContact;
    std::shared_ptr<clsWMContact> gclsGrpContact;
    std::shared_ptr<clsWMContact> gclsCallContact;
    std::shared_ptr<clsWMUserGrp> gclsUserGrp;
    std::shared_ptr<NameLookupCache> nameLookup;  // made by the first GetNameByNumber
};

}  // namespace dm

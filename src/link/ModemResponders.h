#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace dm {

// The response routines the dispatcher hands replies to, filled in by the services that own
// them (SIM, initialisation and network by the GSM layer; messages, phonebook and calls by
// their own modules). Each gets the reply and returns 0 for failure, anything else for
// success (the registration routines pass other values through). A routine nobody has filled
// in yet leaves its reply to the default row: the transaction succeeds.
struct ModemResponders {
    using Responder = std::function<int16_t(const QString& reply)>;

    // SIM, initialisation, network and signal.
    Responder Modem_SimLockResponse;
    Responder Modem_InitModemResponse;
    Responder Modem_NetworkOperResponse;
    Responder Modem_SignalStrength;
    Responder Modem_GSM_RegistrationStatus;
    Responder Modem_GPRS_AttachStatus;
    Responder Modem_GetHomeNetworkListResponse;

    // Messages. Modem_GetNewSMS is offered every buffer that is not a ring or a send result;
    // it returns -1 when it handled a "+CMTI: " indication (and then has sent "AT+CMGR=").
    Responder Modem_GetNewSMS;
    Responder Modem_PopulateSMSList;
    Responder Modem_GetServiceCentre;
    Responder Modem_SendSMSResponse;
    Responder Modem_GetNewSMSResponse;
    Responder Modem_GetSMSStorageResponse;
    // Runs before a send result is handled; does nothing once the messages are loaded.
    std::function<void()> Modem_ReloadAllSMS;

    // Service codes and the status reports of sent messages, both given by the modem unasked.
    Responder Modem_UssdResponse;
    Responder Modem_StatusReport;

    // SIM phonebook.
    Responder Modem_GetSIMPhoneBookList;
    Responder Modem_WritePhoneRecResponse;
    Responder Modem_PhoneBookSettingResponse;

    // Calls and call settings.
    Responder Modem_MakeCallResponse;
    Responder Modem_AnswerCallResponse;
    Responder Modem_ManageCallResponse;
    Responder Modem_RejectCallResponse;
    Responder Modem_IncomingCallAlert;
    Responder Modem_WaitingCallAlert;
    Responder Modem_DataSpeedResponse;
    Responder Modem_AccumCallMeterResponse;
    Responder Modem_SpeakerGainResponse;
};

}  // namespace dm

#pragma once

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// A panel timer's state, as a tick leaves it.
struct TimerState {
    bool enabled = false;
    int interval = 0;  // milliseconds
};

// Network registration, GPRS attach, operators and signal strength.
class Network {
  public:
    explicit Network(Deskmate& ctx);

    // "KEY_CURRENT" reads the operator; "KEY_NEW" selects one (by its numeric code when manual).
    int16_t Modem_NetworkOperator(const QString& key, bool manual = false, const QString& operatorCode = {});
    int16_t Modem_NetworkOperResponse(const QString& reply);
    // The operator name of a numeric code ("AT+WOPN=0,"), empty when the modem knows none.
    QString Modem_GetOperatorName(const QString& code);

    // Scans for the operators in reach, waiting kScanLimitSecs at most for the whole answer;
    // their list goes to the settings window.
    int16_t Modem_GetHomeNetworkList();
    static constexpr int kScanLimitSecs = 120;
    int16_t Modem_GetHomeNetworkListResponse(const QString& reply);
    int16_t Modem_ExtractNetworkName(const QString& reply);

    // "AT+CGREG?": non-zero for registered, searching or a modem error.
    int16_t Modem_GPRS_RegistrationQuery();
    // -1 when the modem attached to GPRS, 0 when it did not within 3 seconds.
    int16_t Global_GSMRegistered_GPRSNetworkAttach();
    int16_t Modem_GSM_RegistrationStatus(const QString& reply);
    int16_t Modem_GPRS_AttachStatus(const QString& reply);
    int16_t Modem_SignalStrength(const QString& reply);

    // The panel's GPRS timer tick.
    void tmrGPRS_Timer(TimerState& tmrGPRS);

  private:
    int16_t waitForAnswer(const QString& header, int limitSecs);

    Deskmate& m_ctx;
};

}  // namespace dm

#pragma once

#include "clsWMCall.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace dm {

// What the modem services share: the engine's header and receive buffer, the latest values
// read from the modem, the PIN being entered and the list of current voice calls.
class clsWMModem {
  public:
    QString strIMSIAttachStatus;  // "+CREG: 0,0" .. "+CREG: 0,5"
    bool blnSMSStorageFull = false;
    int16_t intSMSTotalAvail = 0;
    int16_t intSMSCnt = 0;
    QString strNetworkOper;
    QString strVolume;
    QString strAccCallMeter;
    QString strCurrPhoneBook;
    QString strSendCmdHdr;  // header of the outstanding command, empty when the engine is idle
    QString strRespToCmd;
    QDateTime dtStartTime;
    QString strRecvBuff;
    // The command sent stopped at the "> " prompt (no message text with it yet).
    bool promptAwaited = true;
    QString strNewSMSID;
    QString strPin;  // never logged: the writers mask it inside AT commands
    QString strDataRate;
    bool blnInConversation = false;
    QString strHoldCaller;  // callers on hold, joined by ", "
    QString strActiveCaller;
    int16_t intSIMPhoneLocCnt = 0;
    int16_t intMissCallPhoneLocCnt = 0;
    int16_t intRecvCallPhoneLocCnt = 0;
    int16_t intLastDialPhoneLocCnt = 0;
    int16_t intNetworkMode = 0;
    int16_t intCLIPProvision = 0;
    int16_t intPortNo = 0;

    // Called where the call status display must be refreshed (the call list changed).
    std::function<void()> onCallStatusChanged;

    // Resets the values read from the modem; leaves the active caller, the call start and
    // the call list as they are.
    void InitClass();

    // Adds a call, or updates the state of the call with the same index, name and phone.
    // An index of 0 becomes 1 (also in the caller's variable). result is false when the list
    // is already full (two calls).
    void AddCallToList(const QString& phone, const QString& name, const QString& caller, const QString& status,
                       int16_t& index, bool& result);
    // Makes the first held call active and holds the others (only the first held one when
    // onlyFirst is set), then refreshes the call status.
    void ActiveHoldCall(bool onlyFirst);
    // Removes a call: mode 1 the held caller, mode 2 the active caller, mode 3 the call with the
    // given index (or, with index 0, every held call). released is the state of the released
    // call (1 held, 2 active) or 0.
    void ReleaseCurrentCall(int16_t mode, int16_t index, int16_t& released);

    const QList<clsWMCall>& calls() const { return m_calls; }

    static constexpr int kMaxCalls = 2;

  private:
    void callStatusChanged();

    QList<clsWMCall> m_calls;
};

}  // namespace dm

/*
 * Holds the state shared by the modem services and a list of at most kMaxCalls voice calls, whose
 * states are the texts "1" (held) and "2" (active). AddCallToList inserts a call or updates a
 * listed one. ActiveHoldCall makes the first held call active and holds the calls it passes.
 * ReleaseCurrentCall removes a call, then either refreshes the display or, after an active call
 * goes, calls ActiveHoldCall. The refresh goes through the optional onCallStatusChanged callback,
 * which AddCallToList never calls. Status and index texts are read as numbers through
 * leadingNumber.
 */
#include "clsWMModem.h"

#include <algorithm>
#include <utility>

namespace dm {

namespace {

// The number a text starts with, as the modem's decimal fields are read ("2", " 1", "" -> 0).
int leadingNumber(const QString& text) {
    // Blanks are trimmed so that " 1" reads as 1. The scan takes an optional sign and then digits,
    // so "12a" gives 12, while "", "x" and a lone "-" leave nothing toInt can read and give 0.
    QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    return t.left(end).toInt();
}

}  // namespace

// promptAwaited is not reset here either, and dtStartTime keeps its value.
void clsWMModem::InitClass() {
    strSendCmdHdr.clear();
    strRespToCmd.clear();
    strRecvBuff.clear();
    strNewSMSID.clear();
    strPin.clear();
    strDataRate.clear();
    strCurrPhoneBook.clear();
    strHoldCaller.clear();
    strAccCallMeter.clear();
    strVolume.clear();
    strNetworkOper.clear();
    strIMSIAttachStatus.clear();
    blnInConversation = false;
    intSIMPhoneLocCnt = 0;
    intMissCallPhoneLocCnt = 0;
    intRecvCallPhoneLocCnt = 0;
    intLastDialPhoneLocCnt = 0;
    intNetworkMode = 0;
    intCLIPProvision = 0;
    intPortNo = 0;
    intSMSCnt = 0;
    intSMSTotalAvail = 0;
    blnSMSStorageFull = false;
}

void clsWMModem::callStatusChanged() {
    // An unset callback is skipped; calling an empty std::function would throw.
    if (onCallStatusChanged) onCallStatusChanged();
}

void clsWMModem::AddCallToList(const QString& phone, const QString& name, const QString& caller, const QString& status,
                               int16_t& index, bool& result) {
    // A call announced without its index is stored as call 1; it is the same call when announced again.
    const QString indexText = QString::number(index == 0 ? 1 : index);
    // Name and phone are compared after trimming, the way they are stored, so a call announced
    // again with extra blanks updates its entry instead of adding a second one.
    auto listed = std::find_if(m_calls.begin(), m_calls.end(), [&](const clsWMCall& call) {
        return call.strIndex == indexText && call.strCallName == name.trimmed() && call.strCallPhone == phone.trimmed();
    });
    if (listed != m_calls.end()) {
        listed->strCallStatus = status.trimmed();
    } else {
        // The size limit applies only to a new entry; updating a listed call succeeds even when
        // the list is full.
        if (m_calls.size() >= kMaxCalls) {
            result = false;
            return;
        }
        clsWMCall call;
        call.strCaller = caller.trimmed();
        call.strCallName = name.trimmed();
        call.strCallPhone = phone.trimmed();
        call.strCallStatus = status.trimmed();
        // The 0 to 1 change is written back through the reference, so the caller sees the index
        // that was stored.
        if (index == 0) index = 1;
        call.strIndex = QString::number(index);
        m_calls.append(call);
    }
    // Any status whose number is 2, such as " 2", makes this caller the active one; other states
    // leave strActiveCaller unchanged.
    if (leadingNumber(status) == 2) strActiveCaller = caller;
    result = true;
}

void clsWMModem::ActiveHoldCall(bool onlyFirst) {
    QString hold;
    bool activated = false;
    // Example without onlyFirst: [active A, held B] becomes [held A, active B] with strHoldCaller
    // "A". With onlyFirst the loop stops at the first held call, so calls before it are held and
    // calls after it keep their state and are missing from strHoldCaller.
    for (clsWMCall& call : m_calls) {
        if (!activated && call.strCallStatus == QLatin1String("1")) {
            call.strCallStatus = QStringLiteral("2");
            strActiveCaller = call.strCaller;
            activated = true;
            if (onlyFirst) break;
        } else {
            call.strCallStatus = QStringLiteral("1");
            // The separator goes in only once some non-blank caller text is there, so the list
            // never starts with ", ".
            if (!hold.trimmed().isEmpty()) hold += QStringLiteral(", ");
            hold += call.strCaller;
        }
    }
    // This is overwritten even when no held call was found and every call was put on hold.
    strHoldCaller = hold;
    callStatusChanged();
}

void clsWMModem::ReleaseCurrentCall(int16_t mode, int16_t index, int16_t& released) {
    int16_t state = 0;
    QString caller;
    // Modes 1 and 2 take the held or active caller text and clear it, then look for a listed call
    // with that state and exactly that caller text.
    if (mode == 1) {
        caller = std::exchange(strHoldCaller, QString());
        state = 1;
    } else if (mode == 2) {
        caller = std::exchange(strActiveCaller, QString());
        state = 2;
    }

    bool removed = false;
    if (mode == 1 || mode == 2) {
        for (qsizetype i = 0; i < m_calls.size(); ++i) {
            // Only the first match is removed.
            if (leadingNumber(m_calls[i].strCallStatus) == mode && m_calls[i].strCaller == caller) {
                m_calls.removeAt(i);
                removed = true;
                break;
            }
        }
    } else if (mode == 3 && index != 0) {
        for (qsizetype i = 0; i < m_calls.size(); ++i) {
            if (leadingNumber(m_calls[i].strIndex) == index) {
                // The state reported is the one the removed call had.
                state = static_cast<int16_t>(leadingNumber(m_calls[i].strCallStatus));
                m_calls.removeAt(i);
                removed = true;
                break;
            }
        }
    } else if (mode == 3) {
        // removeIf returns how many calls it dropped; the state is 1 even when none were dropped.
        removed = m_calls.removeIf([](const clsWMCall& call) { return leadingNumber(call.strCallStatus) == 1; }) > 0;
        state = 1;
    }

    // A single listed call is the one being released, whatever its caller text.
    if (!removed && m_calls.size() == 1) m_calls.clear();

    // Releasing a held call only refreshes the display, while ActiveHoldCall, which refreshes it
    // too, promotes the first remaining held call after an active one is released. Any mode other
    // than 1 to 3 leaves state 0, so nothing is removed, nothing is refreshed and released is 0.
    if (state == 1)
        callStatusChanged();
    else if (state == 2)
        ActiveHoldCall(false);
    released = state;
}

}  // namespace dm

/*
 * Drives the panel's start-up as a state machine that advances one step per Timer1 tick: GPRS
 * attach at step 2, modem initialisation at 3, PDU mode at 4 and USSD presentation at 5, with 6
 * and 7 as plain ticks and 8 leading to the end. LoadingState carries the step and retry counts
 * between ticks. The timer is re-armed every 500 ms until the step reaches kDone. finish then
 * picks the ready, no-modem or no-SIM outcome and, for a usable modem, arms the GPRS timer.
 */
#include "LoadingSequence.h"

#include "ModemInit.h"
#include "Ussd.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

namespace dm {

namespace {

constexpr int kTickMs = 500;
constexpr int kFirstGprsCheckMs = 15000;
// Three attempts in all: failures count 0, 1, 2, and the third failing tick shows the warning and
// moves on.
constexpr int16_t kGprsRetries = 2;
constexpr int16_t kPduModeAttempts = 3;

}  // namespace

LoadingSequence::LoadingSequence(Deskmate& ctx) : m_ctx(ctx) {}

void LoadingSequence::attachToGprs(LoadingState& state) {
    ModemUi& ui = modemUi(m_ctx);
    ui.setStatus(Get_Text(m_ctx, QStringLiteral("REGISTERING_TO_NETWORK")));
    Network network(m_ctx);
    if (network.Global_GSMRegistered_GPRSNetworkAttach() != 0) {
        ++state.step;
    } else if (state.gprsFailures >= kGprsRetries) {
        ui.setStatus(QStringLiteral("Unable to attach to the GPRS network"));
        state.gprsFailures = 0;
        ++state.step;
    } else {
        ++state.gprsFailures;
    }
    // GPRS state is read again after every attempt, whether or not it succeeded; a query result of
    // -1 counts as attached.
    m_ctx.gblnGPRS = network.Modem_GPRS_RegistrationQuery() == -1;
    ui.showGPRS(m_ctx.gblnGPRS);
}

void LoadingSequence::Timer1_Timer(LoadingState& state, TimerState& timer1, TimerState& tmrGPRS) {
    // The timer is off while a step runs and is re-armed only afterwards, so a slow step never
    // overlaps the next tick.
    timer1.enabled = false;
    // Steps 0 and 1 have no work of their own, so the first tick goes straight to the GPRS attach.
    if (state.step == 0 || state.step == 1) state.step = 2;
    // With no modem or no usable SIM, every remaining step is skipped and loading ends at once.
    if (m_ctx.gintModemState != 0) {
        state.step = LoadingState::kDone;
    } else {
        switch (state.step) {
            case 2:
                attachToGprs(state);
                break;
            case 3:
                modemUi(m_ctx).setStatus(Get_Text(m_ctx, QStringLiteral("INITIATILIZING_DEVICE")));
                if (ModemInit(m_ctx).Modem_InitModemParameter(1) != 0) ++state.step;
                break;
            case 4:
                // Like the GPRS count, three failed answers end this step: pduModeFailures reaches
                // 3 on the third.
                if (Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CMGF=0\r")) == -1) {
                    ++state.step;
                } else if (++state.pduModeFailures >= kPduModeAttempts) {
                    // Each attempt holds the window for seconds; a silent modem is reported instead.
                    reportModemSilent(m_ctx, QStringLiteral("AT+CMGF=0"));
                    ++state.step;
                }
                break;
            case 5:
                // What the network says by itself (a USSD message) is shown from now on.
                Ussd::of(m_ctx).enablePresentation();
                ++state.step;
                break;
            case 8:
                state.step = LoadingState::kDone;
                break;
            default:
                ++state.step;
                break;
        }
    }
    if (state.step != LoadingState::kDone) {
        timer1.interval = kTickMs;
        timer1.enabled = true;
        return;
    }
    finish(tmrGPRS);
}

void LoadingSequence::finish(TimerState& tmrGPRS) {
    ModemUi& ui = modemUi(m_ctx);
    ui.restorePointer();
    ui.setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    // State 0 is a usable modem and 1 is no modem; any other value is shown as a SIM problem.
    switch (m_ctx.gintModemState) {
        case 0:
            ui.loadedReady();
            tmrGPRS.interval = kFirstGprsCheckMs;
            tmrGPRS.enabled = true;
            break;
        case 1:
            ui.loadedWithoutModem();
            break;
        default:
            ui.loadedWithoutSIM();
            break;
    }
}

}  // namespace dm

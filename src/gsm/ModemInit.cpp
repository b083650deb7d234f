/*
 * Configures the modem through a fixed table of AT commands, and closes it with a sequence that
 * writes the settings to its stored profile. Modem_InitModemParameter walks the table through
 * Modem_SendCmdWaitReply and repeats a step until it returns -1. Two limits bound the walk: 255
 * seconds overall and 30 seconds without any answer. The registration step instead polls AT+CREG?
 * for up to 15 seconds. Which steps run depends on the mode and on gintModemState.
 * Modem_InitModemResponse stores the CLIP provision from "+CLIP:" replies.
 */
#include "ModemInit.h"

#include "link/Modem.h"
#include "link/ModemReplies.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

#include <cstdlib>
#include <iterator>

namespace dm {

namespace {

constexpr SequenceStep kInitSequence[] = {
    {"ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r", "", "CMD_INIT_MODEM"},
    {"AT+WIND=63;+CCED=1,8\r", "", "CMD_SET_WIND_CCED"},
    {"AT+SPEAKER=1;+VGT=192;+VTD=6\r", "", "CMD_SET_SPEAKER_MIC_DTMFTONE"},
    {"AT+VGR", "?\r", "CMD_SPEAKER_GAIN_PREFIX"},
    {"AT+CBST", "?\r", "CMD_DATA_SPEED_PREFIX"},
    {"AT+CLIP?\r", "", "CMD_GET_CLIP_STATUS"},
    {"AT+CREG?\r", "", "CMD_IS_GSM_REGISTERED"},
    {"AT+COPS=3,0;+COPS?\r", "", "CMD_GET_HOME_OPER_NAME"},
};
// Step numbers are 1-based positions in kInitSequence: 7 is AT+CREG? and 8 is the operator query.
constexpr int kRegistrationStep = 7;
constexpr int kOperatorStep = 8;
// A modem that answers nothing for this long is not retried until the overall limit.
constexpr int kSilentLimitSecs = 30;
constexpr int kInitLimitSecs = 255;
constexpr int kRegistrationLimitSecs = 15;

// Hangs up, stops the indications and writes the settings to the stored profile.
constexpr SequenceStep kCloseStep{"ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W\r", "",
                                  "CMD_CLOSE_MODEM"};
// Automatic baud rate, for the fax program that takes the port next.
constexpr SequenceStep kResetBaud{"at+ipr=0\r", "", "CMD_RESET_BAUD"};

// The absolute difference makes a clock that moves backwards still count as time passed.
qint64 secondsSince(const Deskmate& ctx, qint64 start) {
    return std::llabs(ctx.clock->seconds() - start);
}

}  // namespace

ModemInit::ModemInit(Deskmate& ctx) : m_ctx(ctx) {}

// Mode 2 runs steps 7 and 8. Mode 1 always runs steps 1 to 5, and 6 to 8 only when gintModemState
// is 0; with state 2, for example, only 1 to 5 run. Any other mode skips every step.
bool ModemInit::runs(int step, int16_t mode) const {
    if (mode == 2) return step >= kRegistrationStep;
    if (mode != 1) return false;
    return step <= 5 || m_ctx.gintModemState == 0;
}

// The poll repeats with no pause between commands. "0,1" and "0,5" are the registered home and
// roaming states.
bool ModemInit::waitForRegistration() {
    Modem modem(m_ctx);
    const qint64 start = m_ctx.clock->seconds();
    for (;;) {
        modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CREG?\r"));
        const QString& status = m_ctx.gclsModem->strIMSIAttachStatus;
        if (status == QStringLiteral("+CREG: 0,1") || status == QStringLiteral("+CREG: 0,5")) return true;
        if (secondsSince(m_ctx, start) >= kRegistrationLimitSecs) return false;
    }
}

int16_t ModemInit::Modem_InitModemParameter(int16_t mode) {
    Modem modem(m_ctx);
    const qint64 start = m_ctx.clock->seconds();
    const int last = static_cast<int>(std::size(kInitSequence));
    int i = 1;
    bool registered = true;
    qint64 lastAnswer = start;
    while (i <= last && secondsSince(m_ctx, start) < kInitLimitSecs &&
           secondsSince(m_ctx, lastAnswer) < kSilentLimitSecs) {
        const SequenceStep& step = kInitSequence[i - 1];
        if (!runs(i, mode)) {
            ++i;
            continue;
        }
        if (i == kRegistrationStep) {
            registered = waitForRegistration();
            ++i;
            continue;
        }
        const int16_t r = modem.Modem_SendCmdWaitReply(QLatin1String(step.header), QLatin1String(step.parameter));
        // Only a non-blank receive buffer resets the silence clock, so a step that keeps answering
        // with errors is retried until the 255-second limit.
        if (!m_ctx.gclsModem->strRecvBuff.trimmed().isEmpty()) lastAnswer = m_ctx.clock->seconds();
        // Off the network the modem names no operator: asking again cannot help. The name is
        // filled in once the modem registers (Network::tmrGPRS_Timer).
        if (r == -1 || (i == kOperatorStep && !registered)) ++i;
    }
    // i past the end means every step completed or was skipped.
    if (i > last) return -1;
    // After a timeout, i still names the step that was running.
    if (secondsSince(m_ctx, lastAnswer) >= kSilentLimitSecs)
        reportModemSilent(m_ctx, QLatin1String(kInitSequence[i - 1].name));

    if (m_ctx.prompter)
        m_ctx.prompter->messageBox(
            QStringLiteral("The Deskmate encountered an error when loading the SIM card's data.\r"
                           "To ensure full operability, please close and relaunch the Deskmate."),
            0, QString());
    // For example ":::Failed at Case 3: CMD_SET_SPEAKER_MIC_DTMFTONE.".
    QString line = QStringLiteral(":::Failed at Case ") + QString::number(i) + QStringLiteral(": ") +
                   QLatin1String(kInitSequence[i - 1].name) + u'.';
    gFunct_Trace2(m_ctx, line);
    return -1;
}

int16_t ModemInit::Modem_InitModemResponse(const QString& reply) {
    const int p = Modem(m_ctx).Modem_CheckResponse(reply, QStringLiteral("+CLIP:"));
    // The CLIP value is taken only when the header was found and no command error was flagged; the
    // reply is always consumed with -1.
    if (p > 0 && !m_ctx.gblnCmdError) {
        if (const std::optional<int16_t> value = parseClipProvision(reply, p))
            m_ctx.gclsModem->intCLIPProvision = *value;
    }
    return -1;
}

int16_t ModemInit::Modem_CloseModem() {
    if (!TZ__port_is_open(m_ctx)) return -1;
    Modem modem(m_ctx);
    // Without the baud reset, the second entry sends the close step a second time.
    const SequenceStep sequence[] = {kCloseStep, m_ctx.gblnResetBaudOnClose ? kResetBaud : kCloseStep};
    for (const SequenceStep& step : sequence) {
        // A step answered with -1 leads to the next. The first step that fails returns 0 with the
        // port still open, unless the baud reset is set; in that case the loop stops and the port
        // is closed anyway.
        if (modem.Modem_SendCmdWaitReply(QLatin1String(step.header), QLatin1String(step.parameter)) == -1) continue;
        if (!m_ctx.gblnResetBaudOnClose) return 0;
        break;
    }
    TZ__close_port(m_ctx);
    return -1;
}

}  // namespace dm

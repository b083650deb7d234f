#include "LinkWatch.h"

#include "ModemInit.h"
#include "ModemSMS.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/UnsolicitedCodes.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

namespace dm {

namespace {
constexpr qint64 kProbeSecs = 2;  // the chipset answers its identification within that
}

void LinkWatch::tick() {
    if (!m_lost) {
        if (portGone()) lose();
        return;
    }
    if (m_probing) {
        if (const int16_t port = answered()) {
            takeBack(port);
            return;
        }
        if (m_ctx.clock->seconds() - m_probedAt < kProbeSecs) return;
    }
    probe();
}

bool LinkWatch::portGone() {
    if (!m_ctx.comms || m_ctx.gintCommPort == 0) return false;
    ComPort* port = m_ctx.comms->MSComm1(m_ctx.gintCommPort);
    if (!port) return true;
    port->inCount();  // a read is what finds a device that went away
    return port->hasFailed();
}

void LinkWatch::lose() {
    m_lost = true;
    m_probing = false;
    m_ctx.gintModemState = 1;
    if (m_ctx.gclsModem) m_ctx.gclsModem->strSendCmdHdr.clear();
    unsolicitedCodes(m_ctx).clear();
    QString line = QStringLiteral(":::Modem lost on COM") + QString::number(m_ctx.gintCommPort) + u'.';
    gFunct_Trace2(m_ctx, line);
    ModemUi& ui = modemUi(m_ctx);
    ui.setStatus(Get_Text(m_ctx, QStringLiteral("CONST_DET_NO_MODEM")));
    ui.linkLost();
}

void LinkWatch::probe() {
    for (int i = 1; i <= frmComms::kPorts; ++i) {
        m_collected[i].clear();
        ComPort* port = m_ctx.comms ? m_ctx.comms->MSComm1(i) : nullptr;
        if (!port) continue;
        // A device plugged back in is a new device behind the same name: it is opened again.
        if (port->hasFailed() || !port->isOpen()) {
            port->close();
            if (!port->open()) continue;
        }
        port->readAll();
        port->write(QByteArrayLiteral("AT+CGMI\r"));
    }
    m_probing = true;
    m_probedAt = m_ctx.clock->seconds();
}

int16_t LinkWatch::answered() {
    int16_t found = 0;
    for (int i = 1; i <= frmComms::kPorts; ++i) {
        ComPort* port = m_ctx.comms->MSComm1(i);
        if (!port || !port->isOpen()) continue;
        m_collected[i] += QString::fromLatin1(port->readAll());
        if (m_collected[i].contains(QLatin1String("WAVECOM"))) found = int16_t(i);
    }
    return found;
}

void LinkWatch::takeBack(int16_t port) {
    m_probing = false;
    m_ctx.gintCommPort = port;
    const QString sim = TZ__cpin_query(m_ctx);
    // Just powered up, the chipset answers "busy" until it has read the SIM: asked again later.
    if (sim.contains(QLatin1String("+CME ERROR: 515"))) return;
    m_lost = false;
    m_ctx.gclsModem->intPortNo = port;
    m_ctx.gclsModem->strSendCmdHdr.clear();
    unsolicitedCodes(m_ctx).clear();
    ModemUi& ui = modemUi(m_ctx);
    QString line = QStringLiteral(":::Modem back on COM") + QString::number(port) + u'.';
    gFunct_Trace2(m_ctx, line);
    // Powered up again, the modem may want its PIN: that is the start-up windows' business.
    if (!sim.contains(QLatin1String("+CPIN: READY"))) {
        m_ctx.gintModemState = 2;
        ui.setStatus(Get_Text(m_ctx, QStringLiteral("STA_SIM_NOT_READY")));
        ui.linkBack();
        return;
    }
    m_ctx.gintModemState = 0;
    ui.setStatus(Get_Text(m_ctx, QStringLiteral("INITIATILIZING_DEVICE")));
    ModemInit(m_ctx).Modem_InitModemParameter(1);
    Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CMGF=0\r"));
    // The indications of the gap went nowhere: the SIM is listed again.
    if (m_ctx.gclsSMSCommands) m_ctx.gclsSMSCommands->Modem_RelistSMS();
    ui.setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    ui.linkBack();
}

}  // namespace dm

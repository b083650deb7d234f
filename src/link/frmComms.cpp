#include "frmComms.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QCoreApplication>

namespace dm {

namespace {
const QString kLineSettings = QStringLiteral("115200,N,8,1");
}

frmComms::frmComms(Deskmate& ctx) : m_ctx(ctx) {
    if (!ctx.ports) return;
    for (int i = 1; i <= kPorts; ++i) {
        m_ports[i] = ctx.ports->create(i);
        if (m_ports[i]) m_ports[i]->setReceiveHandler([this, i] { MSComm1_OnComm(i, comEvReceive); });
    }
}

frmComms::~frmComms() = default;

ComPort* frmComms::MSComm1(int index) const {
    return index >= 1 && index <= kPorts ? m_ports[index].get() : nullptr;
}

void frmComms::Form_load() {
    auto traceError = [this](const QString& description) {
        gFunct_TraceLine(m_ctx, QStringLiteral("#Error @frmComms.Form_load:") + description, 0);
    };
    for (int i = 1; i <= kPorts; ++i) {
        gFunct_TraceLine(m_ctx, QStringLiteral("frmComms.Form_load: Close port ") + QString::number(i), 2);
        if (ComPort* port = MSComm1(i)) port->close();
    }
    for (int i = 1; i <= kPorts; ++i) {
        gFunct_TraceLine(m_ctx, QStringLiteral("frmComms.Form_load: Init mscomm1 ") + QString::number(i), 2);
        ComPort* port = MSComm1(i);
        // A COM number without a device (all but one with --modem) is no fault.
        if (!port) {
            gFunct_TraceLine(m_ctx, QStringLiteral("frmComms.Form_load: no device for port ") + QString::number(i), 2);
            continue;
        }
        port->setThreshold(kThreshold);
        port->setSettings(kLineSettings);
        if (!port->open()) {
            QString why = port->errorString();
            traceError(why.isEmpty() ? QStringLiteral("Port open failed") : why);
        }
    }
    // Let the window system run once, as after showing a window.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void frmComms::Form_unload() {
    for (int i = 1; i <= kPorts; ++i)
        if (ComPort* port = MSComm1(i)) port->close();
}

void frmComms::MSComm1_OnComm(int index, int event) {
    if (event != comEvReceive) return;
    // Another device's data (a GPS, a second interface of the modem) is read off its own port,
    // or its event would come back with every byte; the modem's port is not read for it.
    if (index != m_ctx.gintCommPort) {
        if (ComPort* port = MSComm1(index)) port->readAll();
        return;
    }
    if (onReceive) onReceive();
}

}  // namespace dm

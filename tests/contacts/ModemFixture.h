#pragma once

#include "StoreFixture.h"
#include "gsm/CallPanel.h"
#include "gsm/Calls.h"
#include "gsm/Phonebook.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "modemsim/ModemLine.h"
#include "platform/FakeComPort.h"
#include "platform/FakeSound.h"
#include "store/clsWMSetting.h"

#include <functional>

namespace dm {

class RecordingUi : public ModemUi {
  public:
    QStringList statuses;
    void setStatus(const QString& text) override { statuses.append(text); }
};

class RecordingPanel : public CallPanel {
  public:
    QString duration;
    bool timerRunning = false;
    void setDuration(const QString& text) override { duration = text; }
    void startDurationTimer() override { timerRunning = true; }
    void stopDurationTimer() override { timerRunning = false; }
};

// The store fixture with the simulated modem on COM1, its engine and the call and phonebook
// services installed.
class ModemFixture : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        setup.profile.echo = false;
        setup.profile.cmee = 1;
        setup.profile.clip = 1;
        setup.profile.ccwa = 1;
        setup.profile.wind = 63;
        setup.sim.phonebooks[QStringLiteral("SM")].entries.clear();
    }
    using Wiring = std::function<std::shared_ptr<FakeLine>(std::shared_ptr<sim::ModemLine>)>;
    // Starts the modem with the setup as the test left it, on COM1 directly or through the
    // wiring given.
    void start(const Wiring& wiring = {}) {
        line = std::make_shared<sim::ModemLine>(clock(), setup);
        auto factory = std::make_shared<FakeComPortFactory>(clock());
        factory->attach(1, wiring ? wiring(line) : line);
        ctx.ports = factory;
        ctx.comms = std::make_shared<frmComms>(ctx);
        ctx.comms->Form_load();
        ctx.comms->MSComm1(1)->setSettings(QStringLiteral("115200,N,8,1"));
        ctx.gintCommPort = 1;
        ctx.gclsModem = std::make_shared<clsWMModem>();
        ctx.modemUi = ui;
        ctx.callPanel = panel;
        ctx.sound = sound;
        ctx.gclsSetting = std::make_shared<clsWMSetting>(ctx);
        ctx.gclsSetting->setStrNewCallMelody(QStringLiteral("ring.mid"));
        ctx.gclsSetting->setIntNewCallMelodyStat(1);
        installPhonebookResponders(ctx);
        installCallResponders(ctx);
    }
    VirtualClock& clock() { return static_cast<VirtualClock&>(*ctx.clock); }
    sim::Modem& modem() { return line->modem(); }
    QString written() const { return QString::fromLatin1(static_cast<FakeComPort*>(ctx.comms->MSComm1(1))->written()); }
    // Lets the modem's time run on and hands what it sent to the engine, as the receive event would.
    void pump(qint64 ms = 500) {
        clock().advance(ms);
        Modem(ctx).Modem_ReadProcessReply();
    }
    QString status() const { return ui->statuses.isEmpty() ? QString() : ui->statuses.last(); }

    sim::ModemSetup setup = sim::defaultSetup();
    std::shared_ptr<sim::ModemLine> line;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
};

}  // namespace dm

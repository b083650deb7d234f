#pragma once

#include "link/Modem.h"
#include "link/frmComms.h"
#include "modemsim/ModemLine.h"
#include "modemsim/Pdu.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakeComPort.h"
#include "platform/FakePrompter.h"
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSMS.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace dm::test {

// A program tree <tmp>/bin + <tmp>/DB with a fresh main database upgraded as at start-up, open,
// on a virtual clock.
class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        ctx.programFolder = dir.filePath(QStringLiteral("bin"));
        ctx.clock = clock;
        ctx.prompter = prompter;
        EXPECT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
        db_upgrade(ctx);
        db_upgradeFolders(ctx);
        ctx.db = std::make_shared<clsWMDBConnect>(ctx);
        EXPECT_TRUE(ctx.db->OpenDB());
    }
    // The texts of the PC messages of a box, oldest first.
    QStringList pcTexts(const QString& box) {
        clsWMSMS list(ctx);
        list.QueryToArray(box);
        QStringList texts;
        for (const SMSRecord& r : list.records()) texts << list.GetSMSText(r.SMSid);
        return texts;
    }

    QTemporaryDir dir;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();
    Deskmate ctx;
};

// The same with the simulated modem on COM1, echo off and numeric errors as after the
// program's initialisation, PDU mode.
class ModemFixture : public StoreFixture {
  protected:
    void start(sim::ModemSetup setup) {
        setup.profile.echo = 0;
        setup.profile.cmee = 1;
        setup.profile.cmgf = 0;
        line = std::make_shared<sim::ModemLine>(*clock, std::move(setup));
        factory->attach(1, line);
        ctx.ports = factory;
        ctx.comms = std::make_shared<frmComms>(ctx);
        ctx.comms->Form_load();
        ctx.gintCommPort = 1;
        Modem(ctx).connectReceiveEvent();
    }
    sim::Modem& modem() { return line->modem(); }
    FakeComPort& port() { return *static_cast<FakeComPort*>(ctx.comms->MSComm1(1)); }
    // What the event loop does when the modem speaks unasked: the receive events, until quiet.
    void pumpEvents(int rounds = 50) {
        for (int i = 0; i < rounds; ++i) {
            clock->advance(100);
            port().pumpReceiveEvent();
        }
    }
    // Stored messages of the simulated SIM, as the modem's state dump lists them.
    QJsonArray simMessages() {
        return modem().stateJson()[QStringLiteral("sim")][QStringLiteral("messages")].toArray();
    }
    QJsonArray sentPdus() { return modem().stateJson()[QStringLiteral("sent")].toArray(); }

    std::shared_ptr<FakeComPortFactory> factory = std::make_shared<FakeComPortFactory>(*clock);
    std::shared_ptr<sim::ModemLine> line;
};

}  // namespace dm::test

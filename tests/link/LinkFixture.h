/*
 * Gives each link test a Deskmate context on a virtual clock, with fake ports and a temporary
 * program folder that receives the event and error files. A test attaches scripted lines to COM
 * numbers, then calls load() to build the comms form that opens the ports. A test adding a port
 * later attaches it and calls load() again.
 */
#pragma once

#include "ScriptedLine.h"
#include "link/frmComms.h"
#include "platform/Deskmate.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace dm::test {

// A fresh context on a virtual clock, with fake ports: only the COM numbers given a line exist.
class LinkFixture : public ::testing::Test {
  protected:
    LinkFixture() {
        ctx.clock = clock;
        ctx.ports = factory;
        ctx.programFolder = dir.path();
    }

    std::shared_ptr<ScriptedLine> attach(int com) {
        auto line = std::make_shared<ScriptedLine>(*clock);
        factory->attach(com, line);
        return line;
    }
    void load() {
        ctx.comms = std::make_shared<frmComms>(ctx);
        ctx.comms->Form_load();
    }
    // Casts whatever the form holds for that COM number to the fake port type.
    FakeComPort* port(int com) const { return static_cast<FakeComPort*>(ctx.comms->MSComm1(com)); }
    QString eventFile() const {
        QFile f(dir.filePath(QStringLiteral("deskmate.event")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    // The factory is given *clock, so clock must be declared above it to be built first.
    std::shared_ptr<FakeComPortFactory> factory = std::make_shared<FakeComPortFactory>(*clock);
    Deskmate ctx;
};

}  // namespace dm::test

#pragma once

#include "modemsim/ModemLine.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakeComPort.h"
#include "platform/FakeLauncher.h"
#include "platform/FakeModalHook.h"
#include "platform/FakePrinter.h"
#include "platform/FakePrompter.h"
#include "platform/FakeSound.h"
#include "shell/Main.h"
#include "shell/frmPanel.h"
#include "store/DbSchema.h"
#include "store/clsWMDBConnect.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace dm::test {

// A line in front of another that hears and says nothing until the clock reaches a time, and
// records every byte the program wrote to it.
class GatedLine : public FakeLine {
  public:
    GatedLine(const Clock& clock, std::shared_ptr<FakeLine> inner, qint64 deafUntilMs = 0)
        : m_clock(clock), m_inner(std::move(inner)), m_openAt(clock.msecs() + deafUntilMs) {}

    void received(const QByteArray& bytes, const QString& settings) override {
        heard += bytes;
        if (m_inner && m_clock.msecs() >= m_openAt) m_inner->received(bytes, settings);
    }
    QByteArray take(qint64 nowMs) override { return m_inner ? m_inner->take(nowMs) : QByteArray(); }
    int pending(qint64 nowMs) override { return m_inner ? m_inner->pending(nowMs) : 0; }

    QByteArray heard;

  private:
    const Clock& m_clock;
    std::shared_ptr<FakeLine> m_inner;
    qint64 m_openAt;
};

// Plays the user on a PIN window: types each text into the box of that name, clicks OK.
inline FakeModalHook::Answer typeAndConfirm(QList<QPair<QString, QString>> entries) {
    return [entries](QObject& window) {
        for (const auto& [box, text] : entries) window.findChild<QLineEdit*>(box)->setText(text);
        window.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return qobject_cast<QDialog*>(&window)->result();
    };
}

// A fresh program tree <tmp>/bin + <tmp>/DB with the main database, and a context with the
// fake platform services on a virtual clock. The modem is whatever the test attaches.
class StartupFixture : public ::testing::Test {
  protected:
    StartupFixture() {
        ensureApp<QApplication>();
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        prepare(ctx);
        EXPECT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
    }

    void prepare(Deskmate& c) {
        c.programFolder = dir.filePath(QStringLiteral("bin"));
        c.clock = clock;
        c.ports = factory;
        c.prompter = prompter;
        c.modal = modal;
        c.sound = std::make_shared<FakeSound>();
        c.printer = std::make_shared<FakePrinter>();
        c.launcher = std::make_shared<FakeLauncher>();
    }

    // The simulated modem on a COM port, set up as `setup` says.
    sim::Modem& attachModem(int com = 1, qint64 deafUntilMs = 0) {
        simLine = std::make_shared<sim::ModemLine>(*clock, setup);
        line = std::make_shared<GatedLine>(*clock, simLine, deafUntilMs);
        factory->attach(com, line);
        return simLine->modem();
    }

    frmPanel* start() {
        main = std::make_unique<Main>(ctx);
        main->endProgram = [this] { ++ends; };
        return main->run();
    }

    // The loading timer's ticks, as the event loop would run them, until it stops.
    void load(frmPanel& panel) {
        for (int tick = 0; tick < 50 && panel.Timer1.isActive(); ++tick) panel.Timer1_Timer();
    }

    QString events() const {
        QFile f(ctx.programFolder + QStringLiteral("/deskmate.event"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The texts of the message boxes shown, in order.
    QStringList messages() const {
        QStringList texts;
        for (const auto& s : prompter->shown())
            if (s.kind == FakePrompter::Kind::Message) texts << s.text;
        return texts;
    }
    void setLanguage(const QString& value) {
        clsWMDBConnect db(ctx);
        ASSERT_TRUE(db.OpenDB());
        db.ExecuteSQL(QStringLiteral("update tblsetting set SettingLanguage = ?"), {value});
        db.CloseDB();
    }

    QTemporaryDir dir;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeComPortFactory> factory = std::make_shared<FakeComPortFactory>(*clock);
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();
    std::shared_ptr<FakeModalHook> modal = std::make_shared<FakeModalHook>();
    sim::ModemSetup setup = sim::defaultSetup();
    std::shared_ptr<sim::ModemLine> simLine;
    std::shared_ptr<GatedLine> line;
    Deskmate ctx;
    std::unique_ptr<Main> main;
    int ends = 0;
};

}  // namespace dm::test

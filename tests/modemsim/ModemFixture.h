#pragma once

#include "modemsim/ModemLine.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace dm::sim {

// A command line and the exact bytes the modem answers to it.
struct Exchange {
    const char* request;
    const char* reply;
};

inline void PrintTo(const Exchange& e, std::ostream* os) {
    *os << QByteArray(e.request).trimmed().constData();
}

// A modem on a virtual clock; send() writes a line the way a port at 115200 baud would and
// returns what came back within the given time.
class ModemFixture : public ::testing::Test {
  protected:
    explicit ModemFixture(ModemSetup setup = defaultSetup()) : line(clock, std::move(setup)) {}

    QByteArray send(const QByteArray& bytes, qint64 waitMs = 100,
                    const QString& settings = QStringLiteral("115200,N,8,1")) {
        line.received(bytes, settings);
        return wait(waitMs);
    }
    QByteArray wait(qint64 ms) {
        clock.advance(ms);
        return line.take(clock.msecs());
    }
    // Each request in turn, its answer checked after waitMs.
    void expectAnswers(std::initializer_list<Exchange> exchanges, qint64 waitMs = 100) {
        for (const Exchange& e : exchanges) EXPECT_EQ(send(e.request, waitMs), e.reply) << e.request;
    }
    // Echo off and numeric errors, as the program sets the modem up.
    void quiet() { ASSERT_EQ(send("ATE0;+CMEE=1\r"), "ATE0;+CMEE=1\r\r\nOK\r\n"); }
    Modem& modem() { return line.modem(); }

    VirtualClock clock;
    ModemLine line;
};

inline ModemSetup pinSetup() {
    ModemSetup s = defaultSetup();
    s.sim.pinRequest = true;
    s.sim.pin = QStringLiteral("1234");
    return s;
}

}  // namespace dm::sim

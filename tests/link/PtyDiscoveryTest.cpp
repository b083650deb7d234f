/*
 * Runs modem discovery and one command exchange over a real serial port opened on a
 * pseudo-terminal. A PtyResponder answers the lines in the modem's place, so the serial settings
 * and the byte path are exercised through the real port instead of the fake one.
 */
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/SerialComPort.h"
#include "support/PtyPair.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace dm;
using namespace dm::test;

namespace {

// Discovery and an exchange through the real serial port, on a pseudo-terminal mapped as COM4.
TEST(PtyDiscovery, FindsTheModemAndTalksToItOverARealPort) {
    ensureCoreApp();
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // The responder gets each command without its CR and answers only the identity and signal
    // queries. Any other line gets nothing.
    PtyResponder modem(pty, [](const QByteArray& line) -> QByteArray {
        if (line == "AT+CGMI") return "\r\nWAVECOM MODEM\r\n\r\nOK\r\n";
        if (line == "AT+CSQ") return "\r\n+CSQ: 17,99\r\n\r\nOK\r\n";
        return {};
    });

    QTemporaryDir dir;
    Deskmate ctx;
    ctx.clock = std::make_shared<SystemClock>();
    // Only port 4 is mapped to a device, the pseudo-terminal's slave path.
    ctx.ports = std::make_shared<SerialComPortFactory>(QMap<int, QString>{{4, pty.slavePath()}});
    ctx.programFolder = dir.path();
    ctx.comms = std::make_shared<frmComms>(ctx);
    // Form_load must run before discovery, because it opens the ports that have a device.
    ctx.comms->Form_load();

    ctx.gintCommPort = TZ__find_modem(ctx);
    ASSERT_EQ(ctx.gintCommPort, 4);
    // Discovery leaves the port at 115200 baud, no parity, 8 data bits and one stop bit.
    EXPECT_EQ(ctx.comms->MSComm1(4)->settings(), QStringLiteral("115200,N,8,1"));
    EXPECT_EQ(TZ__send_wait(ctx, QStringLiteral("AT+CSQ\r"), 1), QStringLiteral("\r\n+CSQ: 17,99\r\n\r\nOK\r\n"));
    // Unloading closes the port, and TZ__port_is_open then reports the current port as closed.
    ctx.comms->Form_unload();
    EXPECT_FALSE(TZ__port_is_open(ctx));
}

}  // namespace

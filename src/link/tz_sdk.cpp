/*
 * Sends AT commands on the controls of ctx.comms, reads their input, finds the modem by sweeping
 * every port, and runs blocking exchanges with the modem. Input read from the modem's port is
 * logged to atTraffic, then passed through UnsolicitedCodes::filter so that spontaneous codes are
 * queued and only the remaining text reaches the caller. Each wait function sends, then
 * collectReply polls TZ__read_from_com with clock pauses until that function's completion test
 * passes, the idle limit is reached or 60 seconds have gone. collectReply sets
 * UnsolicitedCodes::direct so that lines are judged against the command just sent. It also holds
 * an ExchangeScope, so that the codes are served when the outermost exchange ends.
 */
#include "tz_sdk.h"

#include "AtTraffic.h"
#include "UnsolicitedCodes.h"
#include "clsWMModem.h"
#include "frmComms.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <algorithm>
#include <array>
#include <functional>

namespace dm {

namespace {

// Controls 1..48 are addressed by the sweeps; only 1..16 exist.
constexpr int kAddressedControls = 48;

// This is null when there is no comms window or the index is outside 1..16, so each caller skips
// such a port.
ComPort* control(const Deskmate& ctx, int port) {
    return ctx.comms ? ctx.comms->MSComm1(port) : nullptr;
}

// Whether `needle` occurs in `text` with a CR somewhere after it.
bool holdsLine(const QString& text, QLatin1String needle) {
    // The CR is searched from the end of the needle. "+CPIN: READY" with no CR yet gives false,
    // and true once "\r" follows.
    qsizetype at = text.indexOf(needle);
    return at >= 0 && text.indexOf(u'\r', at + needle.size()) >= 0;
}

// Control characters as \xNN, so that line noise cannot break the event file's lines.
QString printable(const QString& text) {
    // Only codes below 0x20 are escaped, so CR LF becomes "\x0d\x0a"; DEL and higher characters
    // pass as they are.
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

// However the reply trickles in, no wait lasts longer than this.
constexpr qint64 kReplyLimitSecs = 60;

// Reads the modem's port until the reply is complete or the idle time (whole seconds since
// the last data, counted from the sending) runs out. Unsolicited codes are no data of the
// reply: they neither end nor extend the wait.
QString collectReply(Deskmate& ctx, const QString& command, const std::function<bool(const QString&)>& complete,
                     const std::function<bool(qint64)>& idleExpired) {
    // The scope ends after the reply is built, so codes queued during this wait are served only
    // when it returns, and only if this exchange is the outermost.
    ExchangeScope exchange(ctx);
    UnsolicitedCodes& codes = unsolicitedCodes(ctx);
    // This is set before the first read so that the filter judges lines against this command
    // rather than the engine's header, and it is cleared on the single way out.
    codes.direct = command;
    QString reply;
    const qint64 start = ctx.clock->seconds();
    qint64 lastData = start;
    for (;;) {
        QString got = TZ__read_from_com(ctx, ctx.gintCommPort);
        const qint64 now = ctx.clock->seconds();
        // Only text left after filtering counts as data, so a ring arriving during the wait does
        // not restart the idle count.
        if (!got.isEmpty()) lastData = now;
        reply += got;
        // Completion is tested after each read, before any pause. Whole seconds are used: with a
        // limit of "idle > 12" and the last data at second 100, the wait ends at second 113. The
        // 60-second cap is counted from the start, whatever data keeps coming.
        if (complete(reply) || idleExpired(now - lastData) || now - start > kReplyLimitSecs) {
            codes.direct.clear();
            return reply;
        }
        ctx.clock->pause();
    }
}

}  // namespace

void TZ__send_cmd(Deskmate& ctx, int16_t port, const QString& command) {
    // The send is traced before the port check, so a send to a port without a control still shows
    // in the trace.
    gFunct_TraceLine(ctx, QStringLiteral("send cmd = ") + command, 3);
    ComPort* p = control(ctx, port);
    if (!p) return;
    // A closed port is opened on demand, which is how the sweeps reopen ports after TZ__close_all.
    if (!p->isOpen()) p->open();
    if (port == ctx.gintCommPort) atTraffic(ctx).sent(ctx.clock->now(), command);
    p->write(command.toLatin1());
}

QString TZ__read_from_com(Deskmate& ctx, int16_t port) {
    ComPort* p = control(ctx, port);
    if (!p) return QString();
    // Latin-1 maps each byte to one character, so no input byte is lost or merged.
    const QString got = QString::fromLatin1(p->readAll());
    // Other ports return raw text with no filtering or traffic log.
    if (port != ctx.gintCommPort) return got;
    UnsolicitedCodes& codes = unsolicitedCodes(ctx);
    // The command of a waiting serial-layer exchange comes first, then the engine's outstanding
    // header, then empty when neither is set.
    const QString header = !codes.direct.isEmpty() ? codes.direct
                           : ctx.gclsModem         ? ctx.gclsModem->strSendCmdHdr
                                                   : QString();
    // The raw text is logged before filtering, so the traffic log still shows the unsolicited
    // codes.
    if (!got.isEmpty()) atTraffic(ctx).received(ctx.clock->now(), got, header);
    const QString reply = codes.filter(got, header);
    for (const QString& odd : codes.takeOddLines())
        gFunct_TraceLine(ctx, QStringLiteral("Modem: reply data with a code's words, not a code: ") + printable(odd),
                         1);
    return reply;
}

int16_t TZ__in_count(Deskmate& ctx) {
    ComPort* p = control(ctx, ctx.gintCommPort);
    // The byte count is capped at 32767 to fit the 16-bit return.
    return p ? static_cast<int16_t>(std::min(p->inCount(), 32767)) : 0;
}

bool TZ__port_is_open(Deskmate& ctx) {
    ComPort* p = control(ctx, ctx.gintCommPort);
    return p && p->isOpen();
}

void TZ__close_port(Deskmate& ctx) {
    if (ComPort* p = control(ctx, ctx.gintCommPort)) p->close();
}

void TZ__close_all(Deskmate& ctx) {
    // Indices above 16 get no control and are skipped.
    for (int i = 1; i <= kAddressedControls; ++i)
        if (ComPort* p = control(ctx, i)) p->close();
}

void TZ__set_settings_all(Deskmate& ctx, const QString& baud) {
    for (int i = 1; i <= kAddressedControls; ++i)
        if (ComPort* p = control(ctx, i)) p->setSettings(baud + QStringLiteral(",N,8,1"));
}

int16_t TZ__find_modem(Deskmate& ctx) {
    constexpr int kPorts = frmComms::kPorts;
    // A modem still at 9600 baud is switched to 115200 first.
    TZ__close_all(ctx);
    // Ports are closed while their settings change, and TZ__send_cmd reopens each one with the new
    // settings.
    TZ__set_settings_all(ctx, QStringLiteral("9600"));
    for (int16_t i = 1; i <= kPorts; ++i) TZ__send_cmd(ctx, i, QStringLiteral("AT+IPR=115200\r"));
    TZ__close_all(ctx);
    TZ__set_settings_all(ctx, QStringLiteral("115200"));
    for (int16_t i = 1; i <= kPorts; ++i) TZ__send_cmd(ctx, i, QStringLiteral("AT+CGMI\r"));

    const qint64 start = ctx.clock->seconds();
    // Replies pile up per port across polls, so a maker name split over two reads is still found.
    std::array<QString, kPorts + 1> collected;
    for (;;) {
        int16_t found = 0;
        for (int16_t i = 1; i <= kPorts; ++i) {
            collected[i] += TZ__read_from_com(ctx, i);
            // found keeps the last matching index, so the highest answering port wins within a
            // sweep.
            if (collected[i].contains(QLatin1String("WAVECOM"))) found = i;
        }
        if (found != 0 || ctx.clock->seconds() - start > 8) return found;
        ctx.clock->pause();
    }
}

QString TZ__send_wait(Deskmate& ctx, const QString& command, int16_t waitFlag) {
    // Pending input is read and thrown away, but it still goes through the filter, so codes in it
    // are queued rather than lost.
    TZ__read_from_com(ctx, ctx.gintCommPort);
    TZ__send_cmd(ctx, ctx.gintCommPort, command);
    // A flag of 0 sends without waiting and returns empty.
    if (waitFlag == 0) return QString();
    return collectReply(
        ctx, command,
        [](const QString& r) { return r.contains(QLatin1String("\nOK")) || r.contains(QLatin1String("ERROR")); },
        [](qint64 idle) { return idle > 12; });
}

QString TZ__send_wait_secs(Deskmate& ctx, const QString& command, int idleSecs) {
    TZ__send_cmd(ctx, ctx.gintCommPort, command);
    if (idleSecs <= 0) return QString();
    return collectReply(
        ctx, command,
        [](const QString& r) { return r.contains(QLatin1String("ERROR")) || r.contains(QLatin1String("OK")); },
        [idleSecs](qint64 idle) { return idle > idleSecs; });
}

QString TZ__send_wait_reply(Deskmate& ctx, const QString& command, int idleSecs) {
    TZ__send_cmd(ctx, ctx.gintCommPort, command);
    if (idleSecs <= 0) return QString();
    return collectReply(
        ctx, command,
        [](const QString& r) { return r.contains(QLatin1String("OK")) || holdsLine(r, QLatin1String("ERROR")); },
        [idleSecs](qint64 idle) { return idle > idleSecs; });
}

QString TZ__cpin_query(Deskmate& ctx) {
    const QString command = QStringLiteral("AT+CPIN?\r");
    TZ__send_cmd(ctx, ctx.gintCommPort, command);
    return collectReply(
        ctx, command,
        [](const QString& r) {
            // Only complete lines count here, because the state or error code comes after the
            // colon.
            return holdsLine(r, QLatin1String("+CME ERROR:")) || holdsLine(r, QLatin1String("+CPIN:"));
        },
        [](qint64 idle) { return idle >= 9; });
}

QString TZ__cpin_enter(Deskmate& ctx, const QString& pin) {
    const QString command = QStringLiteral("AT+CPIN=") + pin + u'\r';
    TZ__send_cmd(ctx, ctx.gintCommPort, command);
    // The answer counts only after the modem's echo of the command line.
    return collectReply(
        ctx, command,
        [&command](const QString& r) {
            // Text before the echo is ignored, so an "OK" left over from an earlier command does
            // not end the wait.
            qsizetype echo = r.indexOf(command);
            if (echo < 0) return false;
            QString after = r.mid(echo + command.size());
            // "OK" must be followed by a CR here, unlike in the generic waits.
            return holdsLine(after, QLatin1String("+CME ERROR:")) || after.contains(QLatin1String("OK\r"));
        },
        [](qint64 idle) { return idle > 8; });
}

}  // namespace dm

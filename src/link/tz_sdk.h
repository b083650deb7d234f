#pragma once

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// The serial operations the command engine and a few services build on. They work on the
// controls of ctx.comms; the ones without a port argument use ctx.gintCommPort. A port
// without a control is skipped. Every wait polls through ctx.clock and never runs the event
// loop, so no receive event runs inside an exchange.

void TZ__send_cmd(Deskmate& ctx, int16_t port, const QString& command);
QString TZ__read_from_com(Deskmate& ctx, int16_t port);
int16_t TZ__in_count(Deskmate& ctx);
bool TZ__port_is_open(Deskmate& ctx);
void TZ__close_port(Deskmate& ctx);
void TZ__close_all(Deskmate& ctx);
void TZ__set_settings_all(Deskmate& ctx, const QString& baud);

// Sends "AT+CGMI" on every port and returns the highest one that answers with the chipset
// maker's name in the first sweep that finds one, or 0 after more than 8 seconds.
int16_t TZ__find_modem(Deskmate& ctx);

// Discards pending input, sends, and with a non-zero flag collects until "\nOK" or "ERROR"
// or more than 12 idle seconds.
QString TZ__send_wait(Deskmate& ctx, const QString& command, int16_t waitFlag);
// Sends and collects until "ERROR" or "OK" or more than idleSecs idle seconds.
QString TZ__send_wait_secs(Deskmate& ctx, const QString& command, int idleSecs);
// Sends and collects until "OK", or "ERROR" with a CR after it, or more than idleSecs idle.
QString TZ__send_wait_reply(Deskmate& ctx, const QString& command, int idleSecs);
// "AT+CPIN?" until a complete "+CPIN:" or "+CME ERROR:" line, or 9 idle seconds.
QString TZ__cpin_query(Deskmate& ctx);
// "AT+CPIN=<pin>": waits for the echo of the command, then for "OK" + CR or a complete
// "+CME ERROR:" line, or more than 8 idle seconds.
QString TZ__cpin_enter(Deskmate& ctx, const QString& pin);

}  // namespace dm

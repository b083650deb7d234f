#pragma once

#include <QString>
#include <QStringList>

namespace dm {

struct Deskmate;

// The codes the modem sends by itself (new message, rings, caller identity, waiting calls,
// signal and registration reports, chipset indications), taken out of every read of the
// modem's port so that they never land in the reply of the exchange in progress. They are
// kept in arrival order until the engine is free to serve them (Modem::serveUnsolicited).
class UnsolicitedCodes {
  public:
    // Takes the complete unsolicited lines out of what was just read and returns the rest for
    // the exchange. A trailing piece that may still become such a line is kept back and joined
    // with the next read. `header` is the command outstanding: it decides whether a line that
    // a command may ask for ("+CSQ:" after "AT+CSQ", "+WIND:" during a call) is its answer.
    QString filter(const QString& bytes, const QString& header);

    bool isEmpty() const { return m_units.isEmpty(); }
    // The next code to serve with the lines that belong to it (a ring with its caller's
    // identity, a waiting call with the call's creation), framed as the modem sent them.
    QString takeUnit();
    QString nextUnit() const { return m_units.value(0); }
    void clear();

    // The command a serial-layer exchange sent, outside the engine's header, while it waits.
    QString direct;
    // Nesting of the exchanges running now; the codes are served when the outermost ends.
    int depth = 0;
    bool serving = false;

  private:
    void queue(const QString& line, const QString& header);

    QString m_partial;        // an unfinished line that may be a code
    bool m_lineStart = true;  // the last character handed on ended a line
    QStringList m_units;
};

// The exchanges of a call, whose routines read the call progress lines ("+WIND:", "NO CARRIER")
// themselves and stay set while the call goes on.
bool isCallHeader(const QString& header);

// Whether a complete line (without its line end) is one of the codes above when `header` is
// outstanding.
bool isUnsolicitedLine(const QString& line, const QString& header);

// Counts one more exchange for as long as it lives; the outermost one, when it ends, serves
// the codes that came during it.
class ExchangeScope {
  public:
    explicit ExchangeScope(Deskmate& ctx);
    ~ExchangeScope();
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

  private:
    Deskmate& m_ctx;
};

UnsolicitedCodes& unsolicitedCodes(Deskmate& ctx);

}  // namespace dm

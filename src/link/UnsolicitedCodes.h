#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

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
    // Lines that carried a code's words without being a code (inside a name, behind noise),
    // each handed on as reply data; every distinct one is given out once, for the event file.
    QStringList takeOddLines();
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
    // Counts the serving turns, so that what failed during one is not tried again in it.
    int turn = 0;

  private:
    void queue(const QString& line, const QString& header);
    void noteOdd(const QString& line);

    QString m_partial;            // an unfinished line that may be a code
    bool m_lineStart = true;      // the last character handed on ended a line
    bool m_textLineNext = false;  // the next line is a text-mode message's text
    QStringList m_units;
    QStringList m_odd;
    QSet<QString> m_oddSeen;
};

// The exchanges of a call, whose routines read the call progress lines ("+WIND:", "NO CARRIER")
// themselves and stay set while the call goes on.
bool isCallHeader(const QString& header);

// Whether a complete line (without its line end) is one of the codes above when `header` is
// outstanding. A code starts its line (blanks aside) and is well formed.
bool isUnsolicitedLine(const QString& line, const QString& header);

// The storage index of a whole "+CMTI:" line (+CMTI: "SM",3 gives 3); none when the line is
// not one, or its index is not a number.
std::optional<QString> cmtiIndex(const QString& line);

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

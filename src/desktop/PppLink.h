#pragma once

#include <QString>

namespace dm {

struct Deskmate;

// Brings a dial-up connection up and down with Debian's pon and poff, and says what the user
// lacks for it: the ppp package, the dip group (pon and the peer files) and the dialout group
// (the modem's port).
class PppLink {
  public:
    explicit PppLink(Deskmate& ctx) : m_ctx(ctx) {}

    // What keeps the user from dialling, as the message to show; empty when nothing does.
    QString missingRequirement();
    // "pon NAME updetach": pppd returns once the link is up or has failed. Waits at most
    // kBoundSeconds with the seconds on the status line; on failure says why (pppd's own words)
    // and hangs up what pppd left.
    bool bringUp(const QString& name);
    // "poff NAME".
    void hangUp(const QString& name);
    // At start: pppd still holds the modem (a connection left up by an earlier launch): asks
    // whether to hang up, and does. True when it hung up.
    bool offerHangUp();

    static constexpr int kBoundSeconds = 90;

  private:
    QString text(const char* key) const;
    void show(const QString& message);

    Deskmate& m_ctx;
};

}  // namespace dm

/*
 * Implements the device-level AT commands and the helpers other command families share:
 * range-checked numeric settings, the "+NAME:" info line, dial-number checks and UCS2 hexadecimal
 * conversion. Each handler looks at the AtCommand kind (Read, Test, Set, Action) and either
 * answers from the Modem's live profile or changes it. It returns a Reply that the Modem frames. A
 * change that must wait until the answer is on the wire, such as the new port speed or a chipset
 * restart, is queued with Modem::afterReply. addDeviceCommands binds the handlers, and aliases
 * such as +GMI, into the dispatch table.
 */
#include "Commands.h"
#include "Modem.h"

#include <QRegularExpression>

namespace dm::sim {

namespace {

constexpr const char* kManufacturer = "WAVECOM MODEM";
constexpr const char* kModel = "MULTIBAND  900E  1800";
constexpr const char* kRevision = "641b09gg.Q2406B 1266500 070703 17:06";
const QList<int> kSpeeds{0, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Only "UCS2" switches the charset helpers to hexadecimal; "GSM" and "IRA" both take the Latin-1
// path.
bool ucs2(Modem& m) {
    return m.profile().cscs == QStringLiteral("UCS2");
}

// Basic commands ("E0", "V1", "Q"): the digit after the letter, 0 when there is none.
std::optional<int> basicValue(const AtCommand& cmd, int hi) {
    // QByteArray::toInt yields 0 when it cannot parse, so a non-numeric argument also reads as 0.
    const int v = cmd.args.isEmpty() ? 0 : cmd.args.toInt();
    if (v < 0 || v > hi) return std::nullopt;
    return v;
}

// Only 0 or 1 are accepted; anything larger gives ERROR and leaves the field unchanged.
Reply flag(const AtCommand& cmd, bool& field) {
    const auto v = basicValue(cmd, 1);
    if (!v) return Reply::error();
    field = *v == 1;
    return Reply::ok();
}

// Identity queries answer only on the plain action form; the =? form gives a bare OK, and the read
// and set forms give ERROR.
Reply identity(const AtCommand& cmd, const QByteArray& value) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (cmd.kind != AtCommand::Kind::Action) return Reply::error();
    return Reply::ok({value});
}

Reply ipr(Modem& m, const AtCommand& cmd) {
    // A stored 0 means autobaud: Modem::lineSpeed then follows the speed the client last sent at.
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+IPR: " + QByteArray::number(m.profile().ipr)});
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+IPR: (0,2400,4800,9600,19200),(38400,57600,115200)"});
    const auto v = toInt(cmd.args);
    // Only the speeds in kSpeeds are accepted, 0 for autobaud included; the Test answer is fixed
    // text and is not built from kSpeeds.
    if (cmd.kind != AtCommand::Kind::Set || !v || !kSpeeds.contains(*v)) return Reply::cme(cme::kNotAllowed);
    // The OK still goes out at the old speed; the new one applies from the next byte.
    m.afterReply([&m, speed = *v] { m.profile().ipr = speed; });
    return Reply::ok();
}

Reply cfun(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CFUN: " + QByteArray::number(m.radio())});
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CFUN: (0-1)"});
    const auto v = toInt(cmd.args);
    if (cmd.kind != AtCommand::Kind::Set || !v || *v < 0 || *v > 1) return Reply::cme(cme::kNotAllowed);
    // Registration is dropped while the radio flag is still 1. With a ready SIM, the reported
    // change is therefore to stat 2, and setting the radio to 0 afterwards sends no further +CREG.
    if (*v == 0) {
        m.setRegistered(false);
        m.radio() = 0;
        return Reply::ok();
    }
    // Switching the radio back on restarts the chipset: OK first, then a power-up that asks for
    // the PIN again. With the radio already on there is nothing to restart.
    if (m.radio() == 0) m.afterReply([&m] { m.restart(); });
    return Reply::ok();
}

Reply cced(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CCED: (0-2),(1-31)"});
    const QList<QByteArray> a = splitArgs(cmd.args);
    // The mode defaults to 0 and the dump mask to 15 when absent; a dump word that is not a number
    // becomes -1 and is refused. Of the dump bits, only 8 is acted on here.
    const auto mode = a.isEmpty() ? std::optional<int>(0) : toInt(a[0]);
    const int dump = a.size() > 1 ? toInt(a[1]).value_or(-1) : 15;
    if (cmd.kind != AtCommand::Kind::Set || !mode || *mode < 0 || *mode > 2 || dump < 0)
        return Reply::cme(cme::kNotAllowed);
    const QByteArray csq = "+CSQ: " + QByteArray::number(m.network().rssi) + ",99";
    if (*mode == 2) {
        // Mode 2 stops automatic signal reports.
        m.autoSignalReports() = 0;
        return Reply::ok();
    }
    if (*mode == 1) {
        // The flag stores dump & 8, so it is 8 or 0. When on, a first +CSQ report is queued to
        // follow the OK.
        m.autoSignalReports() = dump & 8;
        if (dump & 8) m.afterReply([&m, csq] { m.unsolicited(csq); });
        return Reply::ok();
    }
    // Mode 0 is a one-off dump. Example: the default dump 15 has bit 8 set, so plain AT+CCED
    // answers with the +CSQ line, while dump 1 gives the fixed +CCED line.
    if (dump & 8) return Reply::ok({csq});
    return Reply::ok({"+CCED: 208,01,0006,7d02,38,35,22,,,0,,,0"});
}

Reply sreg(Modem& m, const AtCommand& cmd) {
    // executeLine routes every S<digit> name to this handler, so cmd.name is like "S12" and mid(1)
    // is the register number. Only registers already present in the profile exist. A read pads the
    // value to three digits: 5 gives "005".
    const int reg = cmd.name.mid(1).toInt();
    auto& regs = m.profile().sregs;
    if (!regs.contains(reg)) return Reply::error();
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({QByteArray::number(regs[reg]).rightJustified(3, '0')});
    const auto v = toInt(cmd.args);
    // Register values are bytes, 0 to 255; a Test form also lands here and gets ERROR.
    if (cmd.kind != AtCommand::Kind::Set || !v || *v < 0 || *v > 255) return Reply::error();
    regs[reg] = *v;
    return Reply::ok();
}

Reply cscs(Modem& m, const AtCommand& cmd) {
    static const QStringList sets{QStringLiteral("GSM"), QStringLiteral("IRA"), QStringLiteral("UCS2")};
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CSCS: \"" + m.profile().cscs.toLatin1() + "\""});
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CSCS: (\"GSM\",\"IRA\",\"UCS2\")"});
    // The name is compared in upper case after unquoting, and it is stored that way: "ucs2" is
    // kept as "UCS2".
    const QString set = QString::fromLatin1(unquote(cmd.args)).toUpper();
    if (cmd.kind != AtCommand::Kind::Set || !sets.contains(set)) return Reply::cme(cme::kNotSupported);
    m.profile().cscs = set;
    return Reply::ok();
}

Reply cbst(Modem& m, const AtCommand& cmd) {
    static const QList<int> speeds{0, 4, 5, 6, 7, 8, 12, 14, 65, 66, 68, 70, 71, 75};
    QList<int>& v = m.profile().cbst;
    if (cmd.kind == AtCommand::Kind::Read) {
        return Reply::ok(
            {"+CBST: " + QByteArray::number(v[0]) + "," + QByteArray::number(v[1]) + "," + QByteArray::number(v[2])});
    }
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CBST: (0,4-8,12,14,65,66,68,70,71,75),(0),(0-3)"});
    const QList<QByteArray> a = splitArgs(cmd.args);
    // The arguments are merged into a copy, so a bad later argument leaves the stored triple
    // untouched, and omitted trailing arguments keep their current values. Example: stored 0,0,1
    // and "AT+CBST=7" give 7,0,1.
    QList<int> next = v;
    for (int i = 0; i < a.size() && i < 3; ++i) {
        const auto n = toInt(a[i]);
        if (!n) return Reply::cme(cme::kNotAllowed);
        next[i] = *n;
    }
    // The range check runs on the merged values: the speed must be listed, the second value 0, and
    // the third 0 to 3.
    if (cmd.kind != AtCommand::Kind::Set || a.isEmpty() || a.size() > 3 || !speeds.contains(next[0]) || next[1] != 0 ||
        next[2] < 0 || next[2] > 3) {
        return Reply::cme(cme::kNotAllowed);
    }
    v = next;
    return Reply::ok();
}

// The modem's clock as "yy/MM/dd,hh:mm:ss"; a time zone after it ("+04") is taken and not kept.
Reply cclk(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (cmd.kind == AtCommand::Kind::Read) {
        return Reply::ok({"+CCLK: \"" + m.modemTime().toString(QStringLiteral("yy/MM/dd,hh:mm:ss")).toLatin1() + "\""});
    }
    static const QRegularExpression form(QStringLiteral(R"(^(\d\d)/(\d\d)/(\d\d),(\d\d):(\d\d):(\d\d)([+-]\d\d?)?$)"));
    const QRegularExpressionMatch f = form.match(QString::fromLatin1(unquote(cmd.args)));
    // The argument must be quoted and must match the whole pattern.
    if (cmd.kind != AtCommand::Kind::Set || !isQuoted(cmd.args) || !f.hasMatch()) return Reply::cme(cme::kNotAllowed);
    const auto n = [&f](int i) { return f.captured(i).toInt(); };
    // A two-digit year yy is taken as 20yy. A day that the month does not have makes the date
    // invalid, and it is refused below rather than rolled over.
    const QDate date(2000 + n(1), n(2), n(3));
    const QTime time(n(4), n(5), n(6));
    if (!date.isValid() || !time.isValid()) return Reply::cme(cme::kNotAllowed);
    // Only the offset from the simulated clock is stored, so the modem time keeps running after it
    // is set.
    m.setModemTime(QDateTime(date, time));
    return Reply::ok();
}

}  // namespace

QByteArray toCharset(Modem& m, const QString& text) {
    if (!ucs2(m)) return text.toLatin1();
    QByteArray hex;
    // Each UTF-16 unit becomes four upper-case hex digits: "é" (U+00E9) gives "00E9". A character
    // outside the BMP comes out as its two surrogate units.
    for (QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

std::optional<QString> fromCharset(Modem& m, const QByteArray& raw) {
    if (!ucs2(m)) return QString::fromLatin1(raw);
    // UCS2 input must be whole groups of four hex digits: "00E9" gives "é", while "00E" or "ZZZZ"
    // gives nothing.
    if (raw.size() % 4 != 0) return std::nullopt;
    QString text;
    for (int i = 0; i < raw.size(); i += 4) {
        bool ok = false;
        const int code = raw.mid(i, 4).toInt(&ok, 16);
        if (!ok) return std::nullopt;
        text += QChar(code);
    }
    return text;
}

QByteArray infoLine(const AtCommand& cmd, const QByteArray& value) {
    return cmd.name + ": " + value;
}

// A Set that is out of range or not numeric leaves value untouched and answers +CME not allowed;
// the plain action form gives ERROR. Example: for +CMEE with lo 0 and hi 1, "=2" fails and "=?"
// gives "+CMEE: (0-1)".
Reply intSetting(const AtCommand& cmd, int& value, int lo, int hi) {
    switch (cmd.kind) {
        case AtCommand::Kind::Read:
            return Reply::ok({infoLine(cmd, QByteArray::number(value))});
        case AtCommand::Kind::Test:
            return Reply::ok({infoLine(cmd, "(" + QByteArray::number(lo) + "-" + QByteArray::number(hi) + ")")});
        case AtCommand::Kind::Set: {
            const auto v = toInt(cmd.args);
            if (!v || *v < lo || *v > hi) return Reply::cme(cme::kNotAllowed);
            value = *v;
            return Reply::ok();
        }
        case AtCommand::Kind::Action:
            break;
    }
    return Reply::error();
}

// '+' is allowed only as the first character: "+331" passes, while "33+1" and the empty string
// fail.
bool isDialNumber(const QString& number) {
    if (number.isEmpty()) return false;
    for (int i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        if (!(c.isDigit() || c == u'*' || c == u'#' || (c == u'+' && i == 0))) return false;
    }
    return true;
}

void addDeviceCommands(CommandTable& t) {
    t["E"] = [](Modem& m, const AtCommand& c) { return flag(c, m.profile().echo); };
    t["V"] = [](Modem& m, const AtCommand& c) { return flag(c, m.profile().verbose); };
    t["Q"] = [](Modem& m, const AtCommand& c) { return flag(c, m.profile().quiet); };
    // ATZ reloads the stored profile but keeps the live +WIND mask.
    t["Z"] = [](Modem& m, const AtCommand&) {
        const int wind = m.profile().wind;
        m.profile() = m.storedProfile();
        m.profile().wind = wind;
        return Reply::ok();
    };
    // AT&F restores the defaults but keeps the port speed and the +WIND mask. Keeping ipr means
    // later replies still go out at the speed the client uses, instead of arriving garbled.
    t["&F"] = [](Modem& m, const AtCommand&) {
        const Profile current = m.profile();
        m.profile() = Profile{};
        m.profile().ipr = current.ipr;
        m.profile().wind = current.wind;
        return Reply::ok();
    };
    t["&W"] = [](Modem& m, const AtCommand&) {
        m.storedProfile() = m.profile();
        return Reply::ok();
    };
    // Accepted and ignored, whatever the arguments.
    for (const char* name : {"&C", "&D", "&K", "&S"}) t[name] = [](Modem&, const AtCommand&) { return Reply::ok(); };
    // Bare ATI and ATI0 give the manufacturer and model lines, ATI3 gives the revision, and any
    // other number gives ERROR.
    t["I"] = [](Modem&, const AtCommand& c) {
        const int n = c.args.toInt();
        if (n == 0) return Reply::ok({kManufacturer, kModel});
        if (n == 3) return Reply::ok({kRevision});
        return Reply::error();
    };
    t["S"] = sreg;
    t["+CGMI"] = [](Modem&, const AtCommand& c) { return identity(c, kManufacturer); };
    // Each +G... form shares its +CG... handler.
    t["+GMI"] = t["+CGMI"];
    t["+CGMM"] = [](Modem&, const AtCommand& c) { return identity(c, kModel); };
    t["+GMM"] = t["+CGMM"];
    t["+CGMR"] = [](Modem&, const AtCommand& c) { return identity(c, kRevision); };
    t["+GMR"] = t["+CGMR"];
    t["+CGSN"] = [](Modem& m, const AtCommand& c) { return identity(c, m.imei().toLatin1()); };
    t["+GSN"] = t["+CGSN"];
    t["+IPR"] = ipr;
    t["+CMEE"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().cmee, 0, 1); };
    t["+CFUN"] = cfun;
    t["+CSCS"] = cscs;
    // The mask is copied to the stored profile at once, so it survives ATZ and power-up without
    // AT&W.
    t["+WIND"] = [](Modem& m, const AtCommand& c) {
        const Reply r = intSetting(c, m.profile().wind, 0, 4095);
        m.storedProfile().wind = m.profile().wind;
        return r;
    };
    t["+CCED"] = cced;
    t["+CCLK"] = cclk;
    t["+CBC"] = [](Modem& m, const AtCommand& c) {
        if (c.kind == AtCommand::Kind::Test) return Reply::ok({"+CBC: (0-3),(0-100)"});
        if (c.kind != AtCommand::Kind::Action) return Reply::cme(cme::kNotAllowed);
        // Only the action form answers, with 0 first and the configured battery level second.
        return Reply::ok({"+CBC: 0," + QByteArray::number(m.device().battery)});
    };
    t["+SPEAKER"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().speaker, 0, 1); };
    t["+VGT"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().vgt, 0, 255); };
    t["+VGR"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().vgr, 0, 255); };
    t["+VTD"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().vtd, 0, 255); };
    t["+CBST"] = cbst;
    t["+WTONE"] = [](Modem&, const AtCommand& c) {
        // +WTONE accepts any non-empty set form and does nothing.
        return c.kind == AtCommand::Kind::Set && !c.args.isEmpty() ? Reply::ok() : Reply::cme(cme::kNotAllowed);
    };
    t["+WIOR"] = [](Modem&, const AtCommand& c) {
        const auto io = toInt(c.args);
        // Any I/O number from 0 to 7 is accepted and always reads back as 0.
        if (c.kind != AtCommand::Kind::Set || !io || *io < 0 || *io > 7) return Reply::cme(cme::kNotAllowed);
        return Reply::ok({"+WIOR: 0"});
    };
}

}  // namespace dm::sim

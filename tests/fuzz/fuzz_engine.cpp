// libFuzzer target: the command engine and the services that read the modem's port, against a
// modem that answers every command line with a piece of the input, unsolicited codes between
// the bytes, at times the input chooses. No operation may run past its bound in virtual time
// (the fuzzer aborts), crash, or raise a sanitizer report.
#include "gsm/Calls.h"
#include "gsm/GsmResponders.h"
#include "gsm/ModemSMS.h"
#include "gsm/Phonebook.h"
#include "gsm/SimPin.h"
#include "link/Modem.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakeComPort.h"
#include "platform/FakePrompter.h"
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/clsWMDBConnect.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace {

using namespace std::string_view_literals;
constexpr std::string_view kCodes[] = {
    "RING"sv,
    "+CRING: VOICE"sv,
    "+CMTI: \"SM\",1"sv,
    "+CMTI: \"SM\",2"sv,
    "+CLIP: \"0611\",129"sv,
    "+CCWA: \"0622\",129,1"sv,
    "+CSQ: 20,99"sv,
    "+CREG: 1"sv,
    "+CGREG: 1"sv,
    "+WIND: 5,1"sv,
    "+WIND: 6,1"sv,
    "NO CARRIER"sv,
    // Garbled codes are reply data, never codes, however often they come.
    "\0+CMTI: ,1"sv,
    "x+CMTI: \"SM\",1"sv,
    "+CMTI: Bob"sv,
    "Bob +CCWA: 1"sv,
};

// Answers each command line with the next piece of the input, possibly late, possibly with
// unsolicited codes before, inside or after it.
class FuzzLine : public dm::FakeLine {
  public:
    FuzzLine(const dm::Clock& clock, const uint8_t* data, size_t size) : m_clock(clock), m_data(data), m_size(size) {}

    void received(const QByteArray& bytes, const QString&) override {
        for (char c : bytes)
            if (c == '\r' || c == 0x1A) answer();
    }
    QByteArray take(qint64 nowMs) override {
        QByteArray out;
        while (!m_out.empty() && m_out.front().first <= nowMs) {
            out += m_out.front().second;
            m_out.erase(m_out.begin());
        }
        return out;
    }
    int pending(qint64 nowMs) override {
        int n = 0;
        for (const auto& [due, bytes] : m_out)
            if (due <= nowMs) n += int(bytes.size());
        return n;
    }

  private:
    uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    void answer() {
        const uint8_t control = next();
        const size_t length = std::min<size_t>(next(), m_size - std::min(m_pos, m_size));
        QByteArray reply(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(length));
        m_pos += length;
        if (control & 1) {
            const std::string_view pick = kCodes[next() % std::size(kCodes)];
            const QByteArray code = "\r\n" + QByteArray(pick.data(), qsizetype(pick.size())) + "\r\n";
            reply.insert(reply.isEmpty() ? 0 : next() % reply.size(), code);
        }
        const qint64 due = m_clock.msecs() + (control >> 1) * 250;
        // Later output never overtakes earlier output.
        m_out.emplace_back(m_out.empty() ? due : std::max(due, m_out.back().first), reply);
    }

    const dm::Clock& m_clock;
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    std::vector<std::pair<qint64, QByteArray>> m_out;
};

// What the codes that came during an operation may add when they are served after it: one
// turn of serving, and the code it was busy with at the end, at worst a message listing.
constexpr qint64 kServingSecs = 60 + 260;

// Runs one operation and aborts when it held the program longer than its own bound and the
// serving of the codes that came during it.
void bounded(const dm::VirtualClock& clock, const char* name, qint64 ownSecs, const std::function<void()>& op) {
    const qint64 boundSecs = ownSecs + kServingSecs;
    const qint64 before = clock.elapsedMs();
    op();
    if (clock.elapsedMs() - before > boundSecs * 1000) {
        std::fprintf(stderr, "%s took %lld ms, over its bound of %lld s\n", name,
                     static_cast<long long>(clock.elapsedMs() - before), static_cast<long long>(boundSecs));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dm;
    static QTemporaryDir dir;
    // The database is made and upgraded once: every input starts from its tables, emptied.
    static bool made = [] {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        Deskmate setup;
        setup.clock = std::make_shared<VirtualClock>();
        setup.programFolder = dir.filePath(QStringLiteral("bin"));
        setup.gintTraceLevel = 0;
        setup.gblnTrace2 = false;
        setup.prompter = std::make_shared<FakePrompter>();
        if (!createMainDatabase(mainDatabasePath(setup))) return false;
        db_upgrade(setup);
        return true;
    }();
    if (!made) std::abort();

    // Coarse steps: the waits are long in virtual time, and each run goes through several.
    auto clock = std::make_shared<VirtualClock>(QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)), 200);
    Deskmate ctx;
    ctx.clock = clock;
    ctx.programFolder = dir.filePath(QStringLiteral("bin"));
    ctx.gintTraceLevel = 0;
    ctx.gblnTrace2 = false;
    ctx.prompter = std::make_shared<FakePrompter>();
    ctx.db = std::make_shared<clsWMDBConnect>(ctx);
    if (!ctx.db->OpenDB()) std::abort();
    ctx.db->ExecuteSQL(QStringLiteral("delete from tblSMS"));
    ctx.db->ExecuteSQL(QStringLiteral("delete from TblContact"));
    auto ports = std::make_shared<FakeComPortFactory>(*clock);
    ports->attach(1, std::make_shared<FuzzLine>(*clock, data, size));
    ctx.ports = ports;
    ctx.comms = std::make_shared<frmComms>(ctx);
    ctx.comms->Form_load();
    ctx.gintCommPort = 1;
    Modem(ctx).connectReceiveEvent();
    installGsmResponders(ctx);
    installPhonebookResponders(ctx);
    installCallResponders(ctx);
    ModemSMS& sms = ModemSMS::of(ctx);

    // Own bounds: one engine exchange (a fixed wait and a 5-second read), the listing's 240
    // seconds, a read (which runs the listing while none has succeeded), the phonebook's size
    // and listing limits with its twenty list attempts, the call list's reply limit.
    bounded(*clock, "SIM check", 10, [&] { SimPin(ctx).Modem_ChkSIMStatus(); });
    bounded(*clock, "listing", 250, [&] { sms.Modem_ReloadAllSMS(); });
    bounded(*clock, "read", 270, [&] { sms.Modem_GetNewSMS(QStringLiteral("\r\n+CMTI: \"SM\",3\r\n")); });
    bounded(*clock, "phonebook", 260, [&] { Phonebook(ctx).Global_ReloadSIMPhoneBook(); });
    bounded(*clock, "call status", 70, [&] { Calls(ctx).Global_ShowCallStatus(); });
    bounded(*clock, "receive event", 10, [&] {
        clock->advance(5000);
        static_cast<FakeComPort*>(ctx.comms->MSComm1(1))->pumpReceiveEvent();
    });
    ctx.db->CloseDB();
    return 0;
}

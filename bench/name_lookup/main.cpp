// 1,000 look-ups of a name by number against 10,000 PC contacts, 250 SIM contacts and 2,000
// Outlook rows: the indexed GetNameByNumber against the plain scan that scores every row of
// the three tables for each look-up (the reference).
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "store/ContactLookup.h"
#include "store/DbSchema.h"
#include "store/NumberMatch.h"
#include "store/clsWMDBConnect.h"

#include "support/TimedRun.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace dm;

namespace {

// Builds a throwaway program tree with a fresh database, fills 250 SIM, 10,000 PC and 2,000
// Outlook rows in one transaction, then picks 1,000 query numbers from the same generator.
struct Fixture {
    QTemporaryDir dir;
    Deskmate ctx;
    QStringList queries;

    Fixture() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        ctx.programFolder = dir.path() + QStringLiteral("/bin");
        ctx.clock = std::make_shared<SystemClock>();
        createMainDatabase(mainDatabasePath(ctx));
        ctx.db = std::make_shared<clsWMDBConnect>(ctx);
        ctx.db->OpenDB();
        // The fixed seed makes every stored number and every query the same on each run, so
        // timings compare across runs.
        std::mt19937 rng(42);
        // number(d) gives d random decimal digits from rng.
        auto number = [&](int digits) {
            QString s;
            for (int i = 0; i < digits; ++i) s += QChar(u'0' + int(rng() % 10));
            return s;
        };
        QStringList stored;
        const QString contact = QStringLiteral(
            "INSERT INTO TblContact (ContactLoc, ContactCardID, ContactID, ContactNo, ContactName) VALUES (?, ?, ?, ?, "
            "?)");
        ctx.db->ExecuteSQL(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 250; ++i) {
            stored.append(number(8));
            ctx.db->ExecuteSQL(contact, {QStringLiteral("SIM"), QStringLiteral("SIM"), i, stored.last(),
                                         QStringLiteral("SIM %1").arg(i)});
        }
        for (int i = 1; i <= 10000; ++i) {
            // A nonzero i % 3 adds "+65", so two PC numbers in three carry it: i = 1 and 2 do, i =
            // 3 does not.
            stored.append((i % 3 ? QStringLiteral("+65") : QString()) + number(8));
            ctx.db->ExecuteSQL(contact, {QStringLiteral("PC"), QStringLiteral("PC"), i, stored.last(),
                                         QStringLiteral("PC %1").arg(i)});
        }
        for (int i = 1; i <= 2000; ++i) {
            stored.append(number(10));
            // Outlook rows go into kooltuo with typ 9519 and fid 1, and their numbers are ten
            // random digits.
            ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, nm, nu, fid) values (9519, ?, ?, 1)"),
                               {QStringLiteral("Outlook %1").arg(i), stored.last()});
        }
        ctx.db->ExecuteSQL(QStringLiteral("COMMIT"));
        // Half the look-ups find a contact (in its local or international form), half do not.
        for (int i = 0; i < 1000; ++i) {
            const QString& s = stored.at(int(rng() % stored.size()));
            // Even i takes the last eight characters of a stored number, which drops a "+65"
            // prefix, e.g. "+6512345678" gives "12345678"; odd i takes eight fresh random digits.
            queries.append(i % 2 ? number(8) : s.right(8));
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each row of the three tables scored in turn; the earlier row stays on equal scores.
QString plainScan(Deskmate& ctx, const QString& number) {
    // Surrounding spaces are trimmed; a blank number returns an empty string at once.
    const QString n = number.trimmed();
    if (n.isEmpty()) return QString();
    int best = 0;
    // The name starts as the number itself, so a look-up where no row scores above 0 returns the
    // trimmed number.
    QString name = n;
    // Tables are scored in the order SIM, PC, Outlook; as only a strictly higher score replaces
    // the best, a SIM row wins a tie with a PC or Outlook row.
    const std::pair<const char*, std::pair<const char*, const char*>> tables[] = {
        {"select * from tblcontact where contactloc = 'SIM'", {"ContactNo", "ContactName"}},
        {"select * from tblcontact where contactloc = 'PC'", {"ContactNo", "ContactName"}},
        {"select * from kooltuo where nu <> ''", {"nu", "nm"}}};
    for (const auto& [sql, fields] : tables) {
        // Each table is queried afresh on every look-up; that full rescan is the cost the index is
        // measured against.
        auto rs = ctx.db->QueryRecordset(QString::fromLatin1(sql));
        const QString no = QString::fromLatin1(fields.first);
        const QString nm = QString::fromLatin1(fields.second);
        for (; rs && !rs->isEOF(); rs->MoveNext()) {
            const int score = NumberMatchScore(n, rs->Fields(no).toString());
            if (score > best) {
                best = score;
                name = rs->Fields(nm).toString();
            }
        }
    }
    return name;
}

double g_scanSecs = 0;
double g_indexSecs = 0;

// The timed body runs all 1,000 queries once, passing each answer to DoNotOptimize, and the
// seconds land in the given global.
template <typename Lookup>
void run(benchmark::State& state, Lookup lookup, double& seconds) {
    Fixture& f = fixture();
    dm::bench::timedRun(
        state,
        [&] {
            for (const QString& q : f.queries) benchmark::DoNotOptimize(lookup(f.ctx, q));
        },
        seconds);
}

void BM_PlainScan(benchmark::State& state) {
    run(state, plainScan, g_scanSecs);
}
void BM_GetNameByNumber(benchmark::State& state) {
    // The first look-up builds the index; it is counted.
    run(state, GetNameByNumber, g_indexSecs);
}

// One iteration each, so each figure covers a single pass of 1,000 look-ups.
BENCHMARK(BM_PlainScan)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNameByNumber)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both must agree before their times mean anything.
    Fixture& f = fixture();
    int differ = 0;
    // The first 100 queries are compared; each differing answer adds 1 through the bool's
    // conversion to int. The index is already built here, from the timed run.
    for (const QString& q : f.queries.mid(0, 100)) differ += plainScan(f.ctx, q) != GetNameByNumber(f.ctx, q);
    std::printf("plain scan %.3f s, GetNameByNumber %.3f s for %lld look-ups, %d of 100 answers differ\n", g_scanSecs,
                g_indexSecs, static_cast<long long>(f.queries.size()), differ);
    // Scan time over indexed time, e.g. 12.0 s over 0.4 s prints 30.0; 0.0 when the indexed time
    // is 0.
    std::printf("ratio %.1f\n", g_indexSecs > 0 ? g_scanSecs / g_indexSecs : 0.0);
    // Any differing answer makes the exit status 1, whatever the timings.
    return differ == 0 ? 0 : 1;
}

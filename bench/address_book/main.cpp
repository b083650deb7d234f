// The address-book import of 5,000 contacts in 20 folders (one .vcf file per contact, as a
// vdir keeps them): LoadOutlook against the peer that inserts the same rows straight into the
// table in one transaction, with no files read (the floor any import stands on).
#include "desktop/LoadOutlook.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "store/DbSchema.h"
#include "store/ProgramIni.h"
#include "store/clsWMDBConnect.h"

#include "support/TimedRun.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace dm;

namespace {

// Contact i is written to folder book(i % kFolders), so 5,000 contacts over 20 folders put 250
// files in each; directInserts spreads its rows with the same modulo.
constexpr int kFolders = 20;
constexpr int kContacts = 5000;

// Builds a throwaway program tree in a temporary directory: bin and DB folders, a fresh main
// database opened through ctx.db, the program ini's address-book path, and the .vcf files under
// it.
struct Fixture {
    QTemporaryDir dir;
    Deskmate ctx;

    Fixture() {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("DB"));
        ctx.programFolder = dir.filePath(QStringLiteral("bin"));
        ctx.clock = std::make_shared<SystemClock>();
        // The database file is created before clsWMDBConnect is built and OpenDB is called, so the
        // connection opens a file that already exists.
        createMainDatabase(mainDatabasePath(ctx));
        ctx.db = std::make_shared<clsWMDBConnect>(ctx);
        ctx.db->OpenDB();
        const QString book = dir.filePath(QStringLiteral("contacts"));
        // The AddressBook Path key names the contacts folder, which is where the loop below writes
        // every file.
        IniFile(programIniPath(ctx)).write(QStringLiteral("AddressBook"), QStringLiteral("Path"), book);
        for (int i = 0; i < kContacts; ++i) {
            const QString folder = book + QStringLiteral("/book%1").arg(i % kFolders);
            root.mkpath(folder);
            QFile f(folder + QStringLiteral("/%1.vcf").arg(i));
            f.open(QIODevice::WriteOnly);
            // For i = 7 this gives FN "Given7 Family" and TEL "+44 7700 900007", the second
            // argument being padded to five digits with zeros.
            f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Given%1 Family\r\nN:Family;Given%1;;;\r\n"
                                   "TEL;TYPE=CELL:+44 7700 9%2\r\nEND:VCARD\r\n")
                        .arg(i)
                        .arg(i, 5, 10, QLatin1Char('0'))
                        .toUtf8());
        }
    }
};

// Function-local static, built on first use and shared by both benchmarks and main, so every run
// works on the same database and files.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void directInserts(Deskmate& ctx) {
    // Emptying kooltuo first keeps a repeated run from stacking rows on top of the previous run's.
    ctx.db->ExecuteSQL(QStringLiteral("delete from kooltuo"));
    // Every insert sits inside this one begin/commit pair, which is what makes this the floor.
    ctx.db->ExecuteSQL(QStringLiteral("begin"));
    // The top folder gets parent 0 and each book folder the top's id; contact i then goes under
    // folders[i % kFolders].
    const qint64 top = insertOutlookFolder(ctx, QStringLiteral("Outlook"), 0);
    QList<qint64> folders;
    for (int i = 0; i < kFolders; ++i) folders << insertOutlookFolder(ctx, QStringLiteral("book%1").arg(i), top);
    for (int i = 0; i < kContacts; ++i)
        insertOutlookContact(ctx, QStringLiteral("Given%1 Family").arg(i), QStringLiteral("+4477009%1").arg(i),
                             folders.at(i % kFolders));
    ctx.db->ExecuteSQL(QStringLiteral("commit"));
}

// Seconds filled by timedRun for each side and read by main for the summary and the ratio.
double g_peerSecs = 0;
double g_importSecs = 0;

void BM_DirectInserts(benchmark::State& state) {
    dm::bench::timedRun(
        state, [] { directInserts(fixture().ctx); }, g_peerSecs);
}
void BM_LoadOutlook(benchmark::State& state) {
    dm::bench::timedRun(
        state, [] { LoadOutlook(fixture().ctx); }, g_importSecs);
}

BENCHMARK(BM_DirectInserts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOutlook)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture& f = fixture();
    // The count runs after both benchmarks, so it shows the table as the last of them left it.
    auto rs = f.ctx.db->QueryRecordset(QStringLiteral("select count(*) as n from kooltuo where typ = 9519"));
    // A null recordset counts as 0 imported, which fails the exit check below.
    const int imported = rs ? rs->Fields(QStringLiteral("n")).toInt() : 0;
    std::printf("direct inserts %.3f s, LoadOutlook %.3f s for %d contacts in %d folders (%d imported)\n", g_peerSecs,
                g_importSecs, kContacts, kFolders, imported);
    // Import time over peer time, e.g. 2.4 s over 0.3 s prints 8.00; a zero peer time prints 0.00
    // instead of dividing by zero.
    std::printf("ratio %.2f\n", g_peerSecs > 0 ? g_importSecs / g_peerSecs : 0.0);
    // The exit status is 1 unless exactly kContacts rows were counted, so a fast but incomplete
    // import fails.
    return imported == kContacts ? 0 : 1;
}

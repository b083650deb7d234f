// The search box's queries over 10,000 messages: MessageSearch (texts folded once, scanned per
// query) against SQLite scanning the same rows with LIKE, through a prepared statement.
#include "store/MessageSearch.h"

#include "support/TimedRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace dm;

namespace {

constexpr int kMessages = 10000;
// The LIKE scan uses only the first word, so "moved room" searches for "moved", and "nothing"
// appears in no name, number or text of the fixture.
const char* const kQueries[] = {"friday", "Carol", "6591234", "moved room", "nothing like this"};

// The same 10,000 entries are handed to MessageSearch and copied into an in-memory SQLite table;
// fixture() builds this once for both benchmarks.
struct Fixture {
    QList<MessageEntry> entries;
    MessageSearch search;
    sqlite3* db = nullptr;
    sqlite3_stmt* like = nullptr;

    Fixture() {
        const QString texts[] = {QStringLiteral("See you at 8 tonight"),
                                 QStringLiteral("Meeting moved to room 4B.\nBring the slides, please."),
                                 QStringLiteral("Привет! Как дела?"), QStringLiteral("Lunch on Friday? Total 42 EUR"),
                                 QStringLiteral("你好，明天见")};
        const QString names[] = {QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Carol Office"),
                                 QString(), QStringLiteral("王小明")};
        for (int i = 0; i < kMessages; ++i) {
            // i % 1000 padded to four digits, e.g. i = 1234 gives "+6591230234", so each number is
            // shared by ten messages.
            const QString number = QStringLiteral("+659123%1").arg(i % 1000, 4, 10, QChar(u'0'));
            // An empty name (every i with i % 5 == 3) shows the number instead; the text index (i
            // / 5 + i) % 5 shifts every five rows, e.g. i = 5 takes text 1 and i = 7 takes text 3.
            entries.append({QStringLiteral("IBX"), QStringLiteral("PC"), QString::number(i + 1),
                            QStringLiteral("REC READ"), number, names[i % 5].isEmpty() ? number : names[i % 5],
                            QStringLiteral("26/03/01 10:00:00"), texts[(i / 5 + i) % 5]});
        }
        search.setEntries(entries);
        sqlite3_open(":memory:", &db);
        // The begin here and the commit after the loop put all 10,000 inserts in one transaction.
        sqlite3_exec(db, "create table msgs (name text, number text, body text); begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "insert into msgs values (?, ?, ?)", -1, &insert, nullptr);
        for (const MessageEntry& e : entries) {
            const QByteArray n = e.name.toUtf8(), no = e.number.toUtf8(), t = e.text.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as n, no and t are destroyed at the
            // end of each loop pass.
            sqlite3_bind_text(insert, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, no.constData(), int(no.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // Resetting lets the one prepared insert run again for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        // One word per query, as the search box's first word; the search box takes them all.
        sqlite3_prepare_v2(db,
                           "select rowid from msgs where name like ?1 escape '\\' or number like ?1 escape '\\' "
                           "or body like ?1 escape '\\'",
                           -1, &like, nullptr);
    }
    // like is finalized before the close, as sqlite3_close returns SQLITE_BUSY while a statement
    // is still unfinalized.
    ~Fixture() {
        sqlite3_finalize(like);
        sqlite3_close(db);
    }

    // Takes the first word, escapes backslash, % and _ with a backslash to match the statement's
    // escape clause, wraps it as %word% and counts the rows; "moved room" becomes "%moved%".
    // Backslashes go first so the ones added later are not doubled.
    int likeScan(const char* query) {
        QString word = QString::fromUtf8(query).split(u' ').first();
        word.replace(u'\\', QLatin1String("\\\\"))
            .replace(u'%', QLatin1String("\\%"))
            .replace(u'_', QLatin1String("\\_"));
        const QByteArray pattern = (u'%' + word + u'%').toUtf8();
        sqlite3_bind_text(like, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(like) == SQLITE_ROW) ++rows;
        // Resetting returns the statement to its start so the next query can bind and step it
        // again.
        sqlite3_reset(like);
        return rows;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// main reads each as the time of one pass over all five queries.
double g_ours = 0;
double g_like = 0;

void BM_MessageSearch(benchmark::State& state) {
    Fixture& f = fixture();
    dm::bench::timedRun(
        state,
        [&] {
            // The result size goes to DoNotOptimize so the search cannot be dropped as unused.
            for (const char* q : kQueries) benchmark::DoNotOptimize(f.search.find(QString::fromUtf8(q)).size());
        },
        g_ours);
}

void BM_LikeScan(benchmark::State& state) {
    Fixture& f = fixture();
    dm::bench::timedRun(
        state,
        [&] {
            for (const char* q : kQueries) benchmark::DoNotOptimize(f.likeScan(q));
        },
        g_like);
}

BENCHMARK(BM_MessageSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LikeScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Building the fixture here, before any benchmark runs, keeps its setup out of both timings.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    const int n = int(std::size(kQueries));
    // Per-query time is total seconds × 1000 / 5, e.g. 0.010 s prints 2.00 ms.
    std::printf("search %.2f ms, LIKE scan %.2f ms a query over %d messages\n", g_ours * 1000 / n, g_like * 1000 / n,
                kMessages);
    // MessageSearch time over LIKE time, so a value below 1 means MessageSearch was faster; 0.00
    // when the LIKE time is 0.
    std::printf("ratio %.2f\n", g_like > 0 ? g_ours / g_like : 0.0);
}

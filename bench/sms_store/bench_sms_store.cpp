// Lists 10,000 PC inbox messages with clsWMSMS::QueryToArray (rows read and every text decoded
// for display) against the sqlite3 program reading the same rows of the same file. The last
// line is "ratio <x>", x being our time over the sqlite3 program's.
#include "store/clsWMSMS.h"
#include "support/InboxStore.h"

#include <QCoreApplication>

using namespace dm::bench;

namespace {

void BM_QueryToArray(benchmark::State& state) {
    dm::clsWMSMS list(store().ctx);
    for (auto _ : state) {
        list.QueryToArray(QStringLiteral("IBX"));
        benchmark::DoNotOptimize(list.records().size());
    }
    if (list.NoOfSMS() != kMessages) state.SkipWithError("not every message was listed");
}

BENCHMARK(BM_QueryToArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Program)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    runAgainstSqlite3(&argc, argv, "BM_QueryToArray", "QueryToArray");
    return 0;
}

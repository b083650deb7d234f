// Lists 10,000 PC inbox messages with clsWMSMS::QueryToArray (rows read and every text decoded
// for display) against the sqlite3 program reading the same rows of the same file. The last
// line is "ratio <x>", x being our time over the sqlite3 program's.
#include "store/clsWMSMS.h"
#include "support/InboxStore.h"

#include <QCoreApplication>
#include <cstdio>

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
    benchmark::Initialize(&argc, argv);
    store();
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    const double ours = t["BM_QueryToArray"];
    const double raw = t["BM_Sqlite3Program"];
    std::printf("QueryToArray %.1f ms, sqlite3 program %.1f ms for %d messages\n", ours, raw, kMessages);
    std::printf("ratio %.2f\n", raw > 0 ? ours / raw : 0.0);
    return 0;
}

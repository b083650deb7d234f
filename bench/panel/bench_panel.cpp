// Fills the panel's inbox view with 10,000 PC messages and sorts it by date, as a click on the
// inbox does (rows read, texts decoded, names looked up, the view filled and sorted), against
// the sqlite3 program reading the same rows of the same file. The last line is "ratio <x>",
// x being our time over the sqlite3 program's.
#include "shell/PanelListModel.h"
#include "shell/frmPanel.h"
#include "support/InboxStore.h"

#include <QApplication>

using namespace dm::bench;

namespace {

void BM_InboxView(benchmark::State& state) {
    dm::Deskmate& ctx = store().ctx;
    ctx.gintModemState = 1;  // no modem: the view shows what the database holds
    dm::frmPanel panel(ctx);
    panel.endProgram = [] {};
    for (auto _ : state) {
        panel.Panel_ScreenInit(QStringLiteral("IBX"));
        benchmark::DoNotOptimize(panel.lvwModel->rowCount());
    }
    if (panel.lvwModel->rowCount() != kMessages) state.SkipWithError("not every message was shown");
}

BENCHMARK(BM_InboxView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Program)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runAgainstSqlite3(&argc, argv, "BM_InboxView", "inbox view");
    return 0;
}

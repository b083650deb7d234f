#pragma once

// A main database whose PC inbox holds 10,000 messages, the sqlite3 program reading the same
// rows as the peer, and the per-iteration times of a run for its "ratio" line.
#include "codec/PduCodec.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "store/DbSchema.h"
#include "store/SmsStoredText.h"
#include "store/clsWMDBConnect.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace dm::bench {

constexpr int kMessages = 10000;
const char* const kSelect = "SELECT * FROM TblSMS WHERE SMSBoxType = 'IBX' Order By SMSDateTime, SMSID";

struct Store {
    QTemporaryDir dir;
    dm::Deskmate ctx;

    Store() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        ctx.programFolder = dir.filePath(QStringLiteral("bin"));
        // The texts beside the program, as it always has them: without the file every text
        // looked up would go to the disk again.
        QFile::copy(QStringLiteral(DM_TEXTS_FILE), ctx.programFolder + QStringLiteral("/ch_texts.ombu"));
        ctx.clock = std::make_shared<dm::VirtualClock>();
        dm::createMainDatabase(dm::mainDatabasePath(ctx));
        ctx.db = std::make_shared<dm::clsWMDBConnect>(ctx);
        ctx.db->OpenDB();
        fill();
    }

    // A mix of 7-bit and UCS2 texts of one to three lines, as the boxes hold them.
    void fill() {
        const QString texts[] = {QStringLiteral("See you at 8 tonight"),
                                 QStringLiteral("Meeting moved to room 4B.\nBring the slides, please."),
                                 QStringLiteral("Привет! Как дела?"), QStringLiteral("Total: 42 EUR {paid}\r\nThanks"),
                                 QStringLiteral("你好，明天见")};
        QString stored[5];
        for (int i = 0; i < 5; ++i) {
            int32_t codePage = 0;
            int16_t force = 0;
            const QStringList p =
                dm::tz_pdu_encode(ctx, QStringLiteral("+33612345678"), texts[i], QString(), codePage, force)
                    .split(QStringLiteral("----"));
            stored[i] = dm::smsStoredText(p.value(1), p.value(2), int(texts[i].size()));
        }
        ctx.db->ExecuteSQL(QStringLiteral("BEGIN"));
        for (int i = 0; i < kMessages; ++i) {
            ctx.db->ExecuteSQL(QStringLiteral("INSERT INTO TblSMS (SMSID, SMSLoc, SMSBoxType, SMSStatus, SMSPhoneNo, "
                                              "SMSName, SMSDateTime, SMSText, SMSCardID, GroupID, SMSLastUpdtDate) "
                                              "VALUES (?, 'PC', 'IBX', 'REC READ', ?, '', ?, ?, '', 0, ?)"),
                               {i + 1, QStringLiteral("+3361234%1").arg(i % 1000, 4, 10, QChar(u'0')),
                                QStringLiteral("26/%1/%2 10:%3:00")
                                    .arg(1 + i % 12, 2, 10, QChar(u'0'))
                                    .arg(1 + i % 28, 2, 10, QChar(u'0'))
                                    .arg(i % 60, 2, 10, QChar(u'0')),
                                stored[i % 5], QStringLiteral("2026/01/01 10:00:00")});
        }
        ctx.db->ExecuteSQL(QStringLiteral("COMMIT"));
    }
};

inline Store& store() {
    static Store s;
    return s;
}

inline void BM_Sqlite3Program(benchmark::State& state) {
    const QString path = dm::mainDatabasePath(store().ctx);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(DM_SQLITE3_PROGRAM), {path, QString::fromLatin1(kSelect)});
        p.waitForFinished(-1);
        const QByteArray out = p.readAllStandardOutput();
        benchmark::DoNotOptimize(out.size());
        if (out.count('\n') < kMessages) state.SkipWithError("sqlite3 did not list every row");
    }
}

// Keeps each benchmark's time per iteration for the summary.
class TimeReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

// Runs the benchmarks of the program, then prints our time against the sqlite3 program's and,
// last, "ratio <x>".
inline void runAgainstSqlite3(int* argc, char** argv, const char* ours, const char* what) {
    benchmark::Initialize(argc, argv);
    store();
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mine = reporter.times[ours];
    const double raw = reporter.times["BM_Sqlite3Program"];
    std::printf("%s %.1f ms, sqlite3 program %.1f ms for %d messages\n", what, mine, raw, kMessages);
    std::printf("ratio %.2f\n", raw > 0 ? mine / raw : 0.0);
}

}  // namespace dm::bench

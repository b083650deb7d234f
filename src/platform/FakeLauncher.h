#pragma once

#include "Launcher.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace dm {

// Records the programs started and run; answers default programs from a table, runs from a
// script or a result per program (without either a run succeeds, except that pidof finds no
// process running), and has every program and group unless told.
class FakeLauncher : public Launcher {
  public:
    struct Started {
        QString program;
        QStringList arguments;
    };
    using RunScript = std::function<ProcessResult(const Started& run, const QByteArray& input)>;

    // Only startProgram and openAddress honour this flag, and they record nothing while it is set;
    // runProgram still records and answers.
    void setFails(bool fails) { m_fails = fails; }
    void setDefaultApplication(const QString& mimeType, const QString& app) { m_defaults[mimeType] = app; }
    void setRunScript(RunScript script) { m_script = std::move(script); }
    void setRunResult(const QString& program, const ProcessResult& result) { m_results[program] = result; }
    void setMissingProgram(const QString& name) { m_missing << name; }
    // Membership is kept as a set of refused groups, so every group counts as held until it is
    // refused here; setting the same value twice changes nothing.
    void setMember(const QString& group, bool member) {
        if (member)
            m_notMember.remove(group);
        else
            m_notMember.insert(group);
    }
    // While root is set, memberOf answers true even for groups refused through setMember.
    void setRoot(bool root) { m_root = root; }
    const QList<Started>& started() const { return m_started; }
    const QList<Started>& runs() const { return m_runs; }
    const QStringList& opened() const { return m_opened; }
    // Each run as one line, "program arg ...".
    QStringList runLines() const {
        QStringList out;
        // A run of "pon" with the argument "isp" gives "pon isp". Arguments are not quoted, so one
        // that holds a space cannot be told apart afterwards.
        for (const Started& r : m_runs) out << (QStringList{r.program} + r.arguments).join(u' ');
        return out;
    }

    bool startProgram(const QString& program, const QStringList& arguments) override {
        if (m_fails) return false;
        m_started.append({program, arguments});
        return true;
    }
    bool openAddress(const QString& address) override {
        if (m_fails) return false;
        m_opened << address;
        return true;
    }
    QString defaultApplication(const QString& mimeType) override { return m_defaults.value(mimeType); }
    ProcessResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input, int,
                             const std::function<void(int)>& progress) override {
        // The run is recorded before the script is called, so the script receives m_runs.last(),
        // the run just made.
        m_runs.append({program, arguments});
        // Progress is reported once, as one second waited, and the time bound is ignored.
        if (progress) progress(1);
        if (m_script) return m_script(m_runs.last(), input);
        // The lookup uses the exact program text passed in. The fallback means started, finished,
        // exit code 0 and no output.
        return m_results.value(program, {true, true, 0, QString()});
    }
    QString findProgram(const QString& name) override {
        // Any name not marked missing is found, for example "pppd" gives "/usr/sbin/pppd".
        return m_missing.contains(name) ? QString() : QStringLiteral("/usr/sbin/") + name;
    }
    bool memberOf(const QString& group) override { return m_root || !m_notMember.contains(group); }
    bool runsAsRoot() override { return m_root; }

  private:
    bool m_fails = false;
    bool m_root = false;
    QHash<QString, QString> m_defaults;
    QSet<QString> m_missing;
    QSet<QString> m_notMember;
    RunScript m_script;
    // Preset so that pidof exits with code 1; calling setRunResult for "pidof" replaces this
    // entry.
    QHash<QString, ProcessResult> m_results{{QStringLiteral("pidof"), {true, true, 1, QString()}}};
    QList<Started> m_runs;
    QList<Started> m_started;
    QStringList m_opened;
};

}  // namespace dm

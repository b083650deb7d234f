#pragma once

#include "Launcher.h"

#include <QHash>
#include <QList>

namespace dm {

// Records the programs started and the addresses opened; answers default programs from a table.
class FakeLauncher : public Launcher {
  public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    void setFails(bool fails) { m_fails = fails; }
    void setDefaultApplication(const QString& mimeType, const QString& app) { m_defaults[mimeType] = app; }
    const QList<Started>& started() const { return m_started; }
    const QStringList& opened() const { return m_opened; }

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

  private:
    bool m_fails = false;
    QHash<QString, QString> m_defaults;
    QList<Started> m_started;
    QStringList m_opened;
};

}  // namespace dm

#pragma once

#include "platform/FakeModalHook.h"
#include "platform/IniFile.h"
#include "shell/PanelFixture.h"
#include "store/ProgramIni.h"
#include "windows/settings/DialupEntries.h"
#include "windows/settings/SettingsWindows.h"
#include "windows/settings/frmSetting.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QToolBar>

namespace dm::test {

// The panel on the simulated modem with the settings window opened from its launcher, and
// peers and chat-script folders of its own for the dial-up connections.
class SettingsFixture : public PanelFixture {
  protected:
    SettingsFixture() {
        ctx.modal = modal;
        QDir(dir.path()).mkpath(QStringLiteral("peers"));
        QDir(dir.path()).mkpath(QStringLiteral("chatscripts"));
        ini().write(QStringLiteral("Dialup"), QStringLiteral("PeersFolder"), peers());
        ini().write(QStringLiteral("Dialup"), QStringLiteral("ChatFolder"), chats());
    }

    // The window as the panel's launcher opens it, on its first page.
    frmSetting& open() {
        loadToReady();
        prompter->clear();
        installSettingsWindows(ctx, *panel);
        panel->openSettings();
        window = panel->findChild<frmSetting*>(QStringLiteral("frmSetting"));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    void save(QToolBar* bar) { bar->findChild<QAction*>(QStringLiteral("KEY_SAVE"))->trigger(); }
    void choose(QButtonGroup* group, int id) { group->button(id)->click(); }

    // What the modem heard since the last call, one command line each.
    QList<QByteArray> heardSince() {
        QList<QByteArray> lines = heard();
        const QList<QByteArray> fresh = lines.mid(m_heard);
        m_heard = int(lines.size());
        return fresh;
    }
    QString text(const char* key) const { return Get_Text(ctx, QLatin1String(key)); }
    IniFile ini() const { return IniFile(programIniPath(ctx)); }
    QString iniValue(const QString& section, const QString& key) const {
        QString value;
        ini().read(section, key, QStringLiteral("(none)"), value);
        return value;
    }
    QString peers() const { return dir.filePath(QStringLiteral("peers")); }
    QString chats() const { return dir.filePath(QStringLiteral("chatscripts")); }
    PeerFolders folders() const { return {peers(), chats(), chats()}; }

    std::shared_ptr<FakeModalHook> modal = std::make_shared<FakeModalHook>();
    frmSetting* window = nullptr;

  private:
    int m_heard = 0;
};

}  // namespace dm::test

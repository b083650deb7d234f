#include "desktop/InstalledTree.h"
#include "desktop/UserManual.h"
#include "platform/FakeLauncher.h"
#include "shell/PanelFixture.h"

#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace dm;
using namespace dm::test;

namespace {

class UserManual : public PanelFixture {
  protected:
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
};

}  // namespace

// The manual of an installed program: shipped in the shared tree, linked into the user's, and
// opened from there by the panel's Help.
TEST_F(UserManual, HelpOpensTheInstalledManualInTheBrowser) {
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/bin/manual")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DM_SOURCE_DIR "/data/manual/index.html"),
                            shared + QStringLiteral("/bin/manual/index.html")));
    const QString bin = prepareUserTree(shared, root.filePath(QStringLiteral("user")));
    ASSERT_FALSE(bin.isEmpty());
    for (const char* file : {"ch_texts.ombu", "TM4470.ini"})
        QFile::copy(ctx.programFolder + u'/' + file, bin + u'/' + file);
    ctx.programFolder = bin;
    ctx.launcher = launcher;
    startWithoutModem();

    QTest::mouseClick(panel->lblHelp, Qt::LeftButton);
    ASSERT_EQ(launcher->opened().size(), 1);
    const QString opened = QUrl(launcher->opened().first()).toLocalFile();
    EXPECT_EQ(opened, bin + QStringLiteral("/manual/index.html"));
    EXPECT_EQ(QFileInfo(opened).canonicalFilePath(),
              QFileInfo(shared + QStringLiteral("/bin/manual/index.html")).canonicalFilePath());
    EXPECT_TRUE(shownMessages().isEmpty());

    // No browser could be started: the printed manual is pointed to, as without a manual.
    launcher->setFails(true);
    QTest::mouseClick(panel->lblHelp, Qt::LeftButton);
    EXPECT_EQ(shownMessages(), QStringList({Get_Text(ctx, QStringLiteral("HELP_CD"))}));
    QFile::remove(bin + QStringLiteral("/manual/index.html"));
    launcher->setFails(false);
    EXPECT_FALSE(openUserManual(ctx));
    EXPECT_EQ(launcher->opened().size(), 1);
}

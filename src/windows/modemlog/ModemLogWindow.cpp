#include "ModemLogWindow.h"

#include "frmModemLog.h"
#include "platform/LibFunction.h"
#include "shell/frmPanel.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace dm {

void installModemLogWindow(Deskmate& ctx, frmPanel& panel) {
    // The window belongs to the panel and lives as long as it does.
    auto* log = new frmModemLog(ctx, &panel);
    const auto open = [log] {
        if (!log->isVisible()) {
            log->Form_Load();
            log->show();
        }
        log->raise();
        log->activateWindow();
    };
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), &panel);
    shortcut->setObjectName(QStringLiteral("shortcutModemLog"));
    QObject::connect(shortcut, &QShortcut::activated, log, open);
    // The Help button still opens the manual; its menu also holds the log.
    auto* menu = new QMenu(panel.lblHelp);
    menu->setObjectName(QStringLiteral("mnuHelp"));
    QAction* manual = menu->addAction(Get_Text(ctx, QStringLiteral("HELP_manual")));
    manual->setObjectName(QStringLiteral("mnuHelpManual"));
    QObject::connect(manual, &QAction::triggered, &panel, [&panel] { panel.lblHelp_Click(); });
    QAction* modemLog = menu->addAction(Get_Text(ctx, QStringLiteral("MODEMLOG_title")));
    modemLog->setObjectName(QStringLiteral("mnuHelpModemLog"));
    modemLog->setShortcut(shortcut->key());
    QObject::connect(modemLog, &QAction::triggered, log, open);
    panel.lblHelp->setMenu(menu);
    panel.lblHelp->setPopupMode(QToolButton::MenuButtonPopup);
}

}  // namespace dm

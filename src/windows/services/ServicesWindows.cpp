/*
 * Builds the services window once and connects it to the panel. A title-row button, the panel's
 * dial-box hook for service codes and the network-message handler each bring the window up before
 * acting. Delivery reports are routed here as well, and they refresh the panel only while it lists
 * the outbox.
 */
#include "ServicesWindows.h"

#include "frmServices.h"
#include "gsm/DeliveryReports.h"
#include "gsm/Ussd.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "shell/frmPanel.h"
#include "windows/OpenWindow.h"

#include <QBoxLayout>
#include <QToolButton>

namespace dm {

frmServices* installServicesWindows(Deskmate& ctx, frmPanel& panel) {
    auto* window = new frmServices(ctx, &panel);
    // The entry sits in the panel's title row, beside help.
    auto* entry = new QToolButton(&panel);
    entry->setObjectName(QStringLiteral("cmdServices"));
    entry->setAutoRaise(true);
    entry->setText(Get_Text(ctx, QStringLiteral("FRMPANEL_cmdServices")));
    entry->setToolTip(entry->text());
    entry->setAccessibleName(entry->text());
    // The entry goes just before the help label only when that row is a box layout; otherwise the
    // button is created but not laid out.
    if (auto* row = qobject_cast<QBoxLayout*>(panel.lblHelp->parentWidget()->layout()))
        row->insertWidget(row->indexOf(panel.lblHelp), entry);
    QObject::connect(entry, &QToolButton::clicked, window, [window] { openWindow(window); });
    panel.sendServiceCode = [window](const QString& code) {
        openWindow(window);
        window->sendCode(code);
    };
    Ussd::of(ctx).onReport = [window](const UssdReport& report) {
        openWindow(window);
        window->showReport(report);
    };
    // A delivery report changes what the outbox shows.
    DeliveryReports::of(ctx).onReport = [&panel] {
        if (panel.currentListCode() == QLatin1String("OBX")) panel.Panel_ScreenInit(QStringLiteral("OBX"));
    };
    return window;
}

}  // namespace dm

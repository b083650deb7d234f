#pragma once

#include "gsm/DeliveryReports.h"
#include "gsm/Ussd.h"
#include "shell/PanelFixture.h"
#include "windows/services/ServicesWindows.h"
#include "windows/services/frmServices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include "services/Keys.h"

namespace dm::test {

// The panel on the simulated modem, loaded, with the services window installed; the network
// knows a balance code in 7-bit text and in UCS2, a menu whose answer comes packed, and a code
// it never answers.
class ServicesFixture : public PanelFixture {
  protected:
    ServicesFixture() {
        auto& ussd = setup.network.ussd;
        ussd.insert(QStringLiteral("*101#"), sim::UssdAnswer{QString::fromUtf8("余额 5 元"), 72});
        ussd.insert(QStringLiteral("*111#"), sim::UssdAnswer{QStringLiteral("1 Balance\n2 Offers"), 15, false, true});
        ussd.insert(QStringLiteral("*111#/1"), sim::UssdAnswer{QStringLiteral("Balance 5 EUR"), 15, true});
        ussd.insert(QStringLiteral("*130#"), sim::UssdAnswer{QStringLiteral("-"), 15, false, false, true});
    }

    void startServices() {
        start();
        loadToReady();
        window = installServicesWindows(ctx, *panel);
        prompter->clear();
        m_heard = int(heard().size());
    }
    // Opens the window from the panel's entry, types the code and presses Send.
    void typeAndSend(const QString& code) {
        if (!window->isVisible()) find<QToolButton>("cmdServices")->click();
        ASSERT_TRUE(window->isVisible());
        window->cboCode->setCurrentText(QString());
        typeKeys(window->cboCode->lineEdit(), code);
        window->cmdSend->click();
    }
    QString answer() const { return window->txtAnswer->toPlainText(); }
    QString text(const char* key) const { return Get_Text(ctx, QLatin1String(key)); }
    // What the modem heard since the last call, one command line each.
    QList<QByteArray> heardSince() {
        const QList<QByteArray> lines = heard();
        const QList<QByteArray> fresh = lines.mid(m_heard);
        m_heard = int(lines.size());
        return fresh;
    }

    frmServices* window = nullptr;

  private:
    int m_heard = 0;
};

}  // namespace dm::test

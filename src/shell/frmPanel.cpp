#include "frmPanel.h"

#include "platform/Deskmate.h"

#include <QApplication>

namespace dm {

frmPanel::frmPanel(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmPanel"));
    endProgram = [] { QApplication::quit(); };
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

frmPanel::~frmPanel() = default;

void frmPanel::Form_Load() {}

void frmPanel::Timer1_Timer() {
    TimerState timer1{Timer1.isActive(), Timer1.interval()};
    TimerState gprs;
    LoadingSequence(m_ctx).Timer1_Timer(m_loading, timer1, gprs);
    Timer1.setInterval(timer1.interval);
    if (timer1.enabled)
        Timer1.start();
    else
        Timer1.stop();
}

void frmPanel::lblExit_Click() {
    Panel_Terminate();
}

void frmPanel::Panel_Terminate() {
    if (endProgram) endProgram();
}

void frmPanel::setStatus(const QString& text) {
    setWindowTitle(QStringLiteral("Modem - ") + text);
}

}  // namespace dm

#pragma once

#include "link/AtTraffic.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dm {

struct Deskmate;

// The modem's log: the AT traffic as it happens, sent, received and unsolicited lines marked,
// secrets masked. It can be paused (lines that come meanwhile are shown on resuming), copied
// and saved, and keeps the last AtTraffic::kKeep lines. It only reads; it never speaks to the
// modem.
class frmModemLog : public QWidget {
  public:
    explicit frmModemLog(Deskmate& ctx, QWidget* parent = nullptr);
    ~frmModemLog() override;

    // Shows the lines kept so far and follows the new ones.
    void Form_Load();
    void cmdPause_Click();
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdClose_Click() { close(); }
    bool paused() const { return m_paused; }

    // "hh:mm:ss > AT+CSQ": the mark tells sent (>), received (<) and unsolicited (!) lines apart.
    static QString format(const AtTraffic::Line& line);

    QLabel* lblLegend = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QPushButton* cmdPause = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void applyTexts();
    void follow(bool on);
    void showLine(const AtTraffic::Line& line);

    Deskmate& m_ctx;
    bool m_paused = false;
    QStringList m_held;  // lines that came while paused
};

}  // namespace dm

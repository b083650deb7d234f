/*
 * Builds the network page's message group and moves the service centre number and the
 * delivery-report setting between the widgets, the modem and DeliveryReports. Show() fills the
 * texts and reads the centre into m_centre. cmdSaveMessages_Click() compares the boxes against
 * m_centre to decide what changed, so Show() must run first: before it, m_centre is empty and the
 * box holds no reading. A save writes the centre before the report setting and stops with a
 * message at the first failure.
 */
#include "MessageCentreBox.h"

#include "gsm/AtText.h"
#include "gsm/DeliveryReports.h"
#include "gsm/ServiceCentre.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dm {

MessageCentreBox::MessageCentreBox(Deskmate& ctx, QWidget* parent) : QGroupBox(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("fraMessages"));
    lblServiceCentre = new QLabel(this);
    lblServiceCentre->setObjectName(QStringLiteral("lblServiceCentre"));
    txtServiceCentre = new QLineEdit(this);
    txtServiceCentre->setObjectName(QStringLiteral("txtServiceCentre"));
    txtServiceCentre->setLayoutDirection(Qt::LeftToRight);  // "+44..." in the Hebrew window too
    lblServiceCentre->setBuddy(txtServiceCentre);
    chkDeliveryReports = new QCheckBox(this);
    chkDeliveryReports->setObjectName(QStringLiteral("chkDeliveryReports"));
    cmdSaveMessages = new QPushButton(this);
    cmdSaveMessages->setObjectName(QStringLiteral("cmdSaveMessages"));
    auto* g = new QGridLayout(this);
    g->addWidget(lblServiceCentre, 0, 0);
    g->addWidget(txtServiceCentre, 0, 1);
    g->addWidget(chkDeliveryReports, 1, 0, 1, 2);
    g->addWidget(cmdSaveMessages, 2, 1, Qt::AlignRight);
    // Pressing Enter in the number box saves just as the button does, so both paths go through the
    // same checks.
    connect(cmdSaveMessages, &QPushButton::clicked, this, [this] { cmdSaveMessages_Click(); });
    connect(txtServiceCentre, &QLineEdit::returnPressed, this, [this] { cmdSaveMessages_Click(); });
}

void MessageCentreBox::Show() {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    setTitle(text("FRMSETTING_fraMessages"));
    lblServiceCentre->setText(text("FRMSETTING_lblServiceCentre"));
    txtServiceCentre->setAccessibleName(lblServiceCentre->text());
    chkDeliveryReports->setText(text("FRMSETTING_chkDeliveryReports"));
    chkDeliveryReports->setAccessibleName(chkDeliveryReports->text());
    cmdSaveMessages->setText(text("FRMSETTING_cmdSaveMessages"));
    cmdSaveMessages->setAccessibleName(cmdSaveMessages->text());
    // The centre is read from the modem only when gintModemState is 0. In any other state the box
    // is left empty and disabled, which also keeps a later Save from treating the empty box as a
    // changed centre.
    m_centre = m_ctx.gintModemState == 0 ? readServiceCentre(m_ctx).value_or(QString()) : QString();
    txtServiceCentre->setText(m_centre);
    txtServiceCentre->setEnabled(m_ctx.gintModemState == 0);
    chkDeliveryReports->setChecked(DeliveryReports::of(m_ctx).wanted());
}

void MessageCentreBox::cmdSaveMessages_Click() {
    const auto say = [this](const char* key, int style) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QLatin1String(key)), style, 1);
    };
    const QString centre = typedNumber(txtServiceCentre->text().trimmed());
    DeliveryReports& reports = DeliveryReports::of(m_ctx);
    // A disabled box never counts as a change, whatever it holds. The typed number is compared
    // with the last one read or written, so saving the same number twice reports no changes.
    const bool centreChanged = txtServiceCentre->isEnabled() && centre != m_centre;
    const bool reportsChanged = chkDeliveryReports->isChecked() != reports.wanted();
    if (!centreChanged && !reportsChanged) return say("MBOX_SETTING_NO_CHANGES", Prompter::Information);
    if (centreChanged && !isDialableNumber(centre)) return say("MBOX_SERVICE_CENTRE_INVALID", Prompter::Exclamation);
    if (centreChanged) {
        if (!writeServiceCentre(m_ctx, centre)) return say("MBOX_SERVICE_CENTRE_NOT_SAVED", Prompter::Exclamation);
        m_centre = centre;
        txtServiceCentre->setText(centre);
    }
    // The centre is already written by this point, so if the report setting fails, the new centre
    // stays in place while the message says the database update failed.
    if (reportsChanged && !reports.setWanted(chkDeliveryReports->isChecked()))
        return say("MSG_UPDATE_DB_FAILED", Prompter::Exclamation);
    say("MBOX_SAVE_SETTING_OK", Prompter::Information);
}

}  // namespace dm

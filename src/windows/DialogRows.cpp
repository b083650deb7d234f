/*
 * Builds the two shared dialog rows into a caller's box layout and returns the created widgets so
 * the window can connect them. Every widget is parented to window, and each row's QHBoxLayout is
 * handed to layout by addLayout.
 */
#include "DialogRows.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dm {

FileRow addFileRow(const Deskmate& ctx, QWidget* window, QBoxLayout* layout, const QString& labelName) {
    FileRow row;
    auto* box = new QHBoxLayout;
    row.label = new QLabel(Get_Text(ctx, QStringLiteral("FRMBROWSE_lblfile")), window);
    row.label->setObjectName(labelName);
    row.path = new QLineEdit(window);
    row.path->setObjectName(QStringLiteral("txtPath"));
    // The path box is announced with the label's translated text, and setBuddy lets the label's
    // mnemonic move the focus into it.
    row.path->setAccessibleName(row.label->text());
    row.label->setBuddy(row.path);
    row.browse = new QPushButton(Get_Text(ctx, QStringLiteral("FRMBROWSE_cmdBrowse")), window);
    row.browse->setObjectName(QStringLiteral("cmdBrowse"));
    box->addWidget(row.label);
    // Stretch factor 1 gives the path box all the spare width, while the label and button keep
    // their size hint.
    box->addWidget(row.path, 1);
    box->addWidget(row.browse);
    layout->addLayout(box);
    return row;
}

OkCancelRow addOkCancelRow(const Deskmate& ctx, QWidget* window, QBoxLayout* layout) {
    OkCancelRow row;
    auto* box = new QHBoxLayout;
    // The leading stretch pushes both buttons to the trailing edge: right in a left-to-right
    // window, left in a right-to-left one.
    box->addStretch();
    row.ok = new QPushButton(Get_Text(ctx, QStringLiteral("FRMOK_cmdOk")), window);
    row.ok->setObjectName(QStringLiteral("cmdOK"));
    row.ok->setDefault(true);
    row.cancel = new QPushButton(Get_Text(ctx, QStringLiteral("FRMCANCEL_cmdcancel")), window);
    row.cancel->setObjectName(QStringLiteral("cmdCancel"));
    box->addWidget(row.ok);
    box->addWidget(row.cancel);
    layout->addLayout(box);
    return row;
}

}  // namespace dm

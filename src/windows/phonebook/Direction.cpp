/*
 * Sets layout directions: a window follows its language, while telephone-number boxes and list
 * cells always run left to right.
 */
#include "Direction.h"

#include "platform/Deskmate.h"

#include <QWidget>

namespace dm {

void setLanguageDirection(const Deskmate& ctx, QWidget* window) {
    window->setLayoutDirection(ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
}

void setNumberDirection(QWidget* box) {
    box->setLayoutDirection(Qt::LeftToRight);
}

void NumberDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The list's own direction is read before it is overwritten, so a right-to-left list shows its
    // numbers left to right but right-aligned.
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    option->direction = Qt::LeftToRight;
    option->displayAlignment = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace dm

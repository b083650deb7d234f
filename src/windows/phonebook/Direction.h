#pragma once

#include <QStyledItemDelegate>

namespace dm {

struct Deskmate;

// Hebrew windows run right to left; telephone numbers read left to right in every language, or
// the "+" of "+972..." would show at their end.
void setLanguageDirection(const Deskmate& ctx, QWidget* window);
void setNumberDirection(QWidget* box);

// Draws a list column of telephone numbers left to right, on the side the list's direction reads from.
class NumberDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace dm

#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dm {

struct Deskmate;

// The rows that the windows taking a file path share: "File:", the path box and "Browse...";
// and OK and Cancel at the bottom right, OK the default button.
struct FileRow {
    QLabel* label = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
};
FileRow addFileRow(const Deskmate& ctx, QWidget* window, QBoxLayout* layout, const QString& labelName);

struct OkCancelRow {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelRow addOkCancelRow(const Deskmate& ctx, QWidget* window, QBoxLayout* layout);

}  // namespace dm

#pragma once

#include <QWidget>

class QLabel;

namespace dm {

struct Deskmate;

// The product picture shown while the program starts, in the language's version.
class frmSplash : public QWidget {
  public:
    explicit frmSplash(Deskmate& ctx, QWidget* parent = nullptr);

    // The picture's file name for a language code: tz.ensplash.bin, tz.chsplash.bin or tz.tchsplash.bin.
    static QString pictureName(const QString& languageCode);

  private:
    QLabel* m_picture;
};

}  // namespace dm

/*
 * Builds the start-up splash window. It picks a picture file by the context's language code and
 * loads it from the program folder as PNG, falling back to the translated title as plain text when
 * the picture will not load.
 */
#include "frmSplash.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace dm {

// Only "CH" and "CHT" match, exactly and case-sensitively; any other code, the empty one included,
// gets the English picture.
QString frmSplash::pictureName(const QString& languageCode) {
    if (languageCode == QLatin1String("CH")) return QStringLiteral("tz.chsplash.bin");
    if (languageCode == QLatin1String("CHT")) return QStringLiteral("tz.tchsplash.bin");
    return QStringLiteral("tz.ensplash.bin");
}

frmSplash::frmSplash(Deskmate& ctx, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE")));
    m_picture->setObjectName(QStringLiteral("imgSplash"));
    m_picture->setAlignment(Qt::AlignCenter);
    // The picture's file holds PNG data whatever its name ends with.
    const QPixmap picture(ctx.programFolder + u'/' + pictureName(ctx.gstrLanguageCode), "PNG");
    // A null pixmap means the file is missing or unreadable as PNG. The minimum size keeps the
    // text-only label from shrinking to the title's size.
    if (picture.isNull()) {
        m_picture->setText(windowTitle());
        m_picture->setMinimumSize(400, 240);
    } else {
        m_picture->setPixmap(picture);
    }
    m_picture->setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}

}  // namespace dm

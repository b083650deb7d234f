// Paints the program's pictures into the program folder given as the argument:
//   tz.{en,ch,tch}panel.bin (the panel's head band) and tz.{en,ch,tch}splash.bin (PNG data under the
//   program's names),
//   pictures/<language>/<launcher>.png and <launcher>-down.png, pictures/nodes/<node>.png,
//   pictures/antenna0.png .. antenna4.png, pictures/gprs.png, pictures/deskmate.png.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

// Palette shared by the pictures: kAccent and kAccentDark are the two ends of every blue gradient
// and swap roles between a launcher's normal and pressed look, kInk is the normal caption colour,
// and kWhite is used for marks and text on blue.
const QColor kInk(0x1f, 0x2a, 0x37);
const QColor kAccent(0x1e, 0x6f, 0xd9);
const QColor kAccentDark(0x15, 0x4f, 0x9e);
const QColor kSoft(0xe8, 0xef, 0xf8);
const QColor kWhite(Qt::white);

// The size is set in pixels, not points, so text fits the fixed pixel canvases whatever the screen
// resolution. The family list lets Qt fall back to a CJK face for the Chinese captions when the
// first face lacks their glyphs.
QFont font(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Every picture starts on a premultiplied ARGB canvas cleared to transparent, so anything left
// unpainted, such as the corners outside a rounded tile, stays see-through in the PNG.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Creates the parent folders first, because pictures/<language>/ and pictures/nodes/ need not
// exist in the target folder. On a failed write it prints the path and returns false rather than
// stopping, so main goes on writing the rest and reports the failure only in its exit code.
bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "gen_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The symbol of the program: a modem with two radio waves.
void drawMark(QPainter& p, const QRectF& r, const QColor& color) {
    // Drawn in units of a tenth of r's width so the mark scales with r. For the 44-pixel square of
    // the skin, u = 4.4, and the modem body is 26.4 by 17.6 at offset (8.8, 19.8). save and
    // restore hand the caller back its own pen and brush.
    p.save();
    const qreal u = r.width() / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(r.left() + 2 * u, r.top() + 4.5 * u, 6 * u, 4 * u), u, u);
    p.drawRect(QRectF(r.left() + 6.2 * u, r.top() + 1.5 * u, 0.7 * u, 3.2 * u));
    p.setPen(QPen(color, 0.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        const qreal rad = 1.2 * u * i;
        // Both arcs are centred on the top middle of the stalk, at (6.55u, 1.5u), with radii 1.2u
        // and 2.4u. Qt angles are in sixteenths of a degree, so each arc runs 50 degrees, starting
        // 20 degrees counter-clockwise from three o'clock.
        p.drawArc(QRectF(r.left() + 6.55 * u - rad, r.top() + 1.5 * u - rad, 2 * rad, 2 * rad), 20 * 16, 50 * 16);
    }
    p.restore();
}

// One entry per language. dir names the folder under pictures/, and skinSuffix is set into the
// tz.<suffix>panel.bin and tz.<suffix>splash.bin file names.
struct Language {
    const char* dir;
    const char* skinSuffix;
    QString product;
    QString tagline;
    QStringList captions;  // in the order of kLaunchers
};

// The keys serve as the launcher file names and as the keys drawLauncherSymbol matches. main reads
// kLaunchers[i] and captions[i] with the same i from 0 to 7, so each language's captions must
// follow this order and have eight entries.
const char* const kLaunchers[] = {"contact", "message", "phone", "settings", "internet", "email", "fax", "calldata"};

QList<Language> languages() {
    return {
        {"english",
         "en",
         QStringLiteral("Deskmate"),
         QStringLiteral("Your GSM modem on the desktop"),
         {QStringLiteral("Contacts"), QStringLiteral("Messages"), QStringLiteral("Phone"), QStringLiteral("Settings"),
          QStringLiteral("Internet"), QStringLiteral("E-mail"), QStringLiteral("Fax"), QStringLiteral("Call log")}},
        {"chinese",
         "ch",
         QStringLiteral("Deskmate 桌面助手"),
         QStringLiteral("您桌面上的GSM调制解调器"),
         {QStringLiteral("联系人"), QStringLiteral("短信"), QStringLiteral("电话"), QStringLiteral("设置"),
          QStringLiteral("上网"), QStringLiteral("电子邮件"), QStringLiteral("传真"), QStringLiteral("通话记录")}},
        {"tchinese",
         "tch",
         QStringLiteral("Deskmate 桌面助手"),
         QStringLiteral("您桌面上的GSM數據機"),
         {QStringLiteral("聯絡人"), QStringLiteral("簡訊"), QStringLiteral("電話"), QStringLiteral("設定"),
          QStringLiteral("上網"), QStringLiteral("電子郵件"), QStringLiteral("傳真"), QStringLiteral("通話記錄")}},
    };
}

// The skin: the band at the head of the panel with the product's mark and name.
QImage skin(const Language& lang) {
    // A 420 by 56 band with a left-to-right gradient from dark to light accent. The mark fills a
    // 44-pixel square with 6 pixels above and below it, and the product name starts at x 62, just
    // right of the mark.
    QImage image = canvas(420, 56);
    QPainter p(&image);
    setup(p);
    QLinearGradient band(0, 0, 420, 0);
    band.setColorAt(0, kAccentDark);
    band.setColorAt(1, kAccent);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, 420, 56), 10, 10);
    drawMark(p, QRectF(10, 6, 44, 44), kWhite);
    p.setPen(kWhite);
    p.setFont(font(24, true));
    p.drawText(QRect(62, 0, 350, 56), Qt::AlignVCenter | Qt::AlignLeft, lang.product);
    return image;
}

QImage splash(const Language& lang) {
    QImage image = canvas(520, 300);
    QPainter p(&image);
    setup(p);
    QLinearGradient bg(0, 0, 520, 300);
    bg.setColorAt(0, kAccentDark);
    bg.setColorAt(1, kAccent);
    p.fillRect(image.rect(), bg);
    p.setPen(Qt::NoPen);
    // Two large white circles at alpha 22 of 255, about 9 percent, lighten the gradient. The first
    // spills past the top right corner, and the second is centred on the bottom edge, so only its
    // upper half shows.
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawEllipse(QPointF(470, 40), 150, 150);
    p.drawEllipse(QPointF(60, 300), 110, 110);
    drawMark(p, QRectF(40, 60, 96, 96), kWhite);
    p.setPen(kWhite);
    p.setFont(font(34, true));
    p.drawText(QRect(150, 70, 360, 48), Qt::AlignLeft | Qt::AlignVCenter, lang.product);
    p.setFont(font(16));
    p.drawText(QRect(152, 120, 360, 30), Qt::AlignLeft | Qt::AlignVCenter, lang.tagline);
    // The footer line is white at alpha 190, so it reads dimmer than the product name and tagline
    // above it.
    p.setPen(QColor(255, 255, 255, 190));
    p.setFont(font(12));
    p.drawText(QRect(40, 250, 440, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("GSM · GPRS · SMS"));
    return image;
}

// Symbols are laid out on a 10 by 10 grid scaled to r. at maps grid coordinates to pixels, and box
// builds a rectangle from a grid corner and size; in the 36-pixel square a launcher passes, one
// grid step is 3.6 pixels. A key that matches none of the branches draws nothing and leaves the
// tile blank.
void drawLauncherSymbol(QPainter& p, const QString& key, const QRectF& r, const QColor& c) {
    p.save();
    const qreal u = r.width() / 10;
    const QPointF o = r.topLeft();
    auto at = [&](qreal x, qreal y) { return o + QPointF(x * u, y * u); };
    auto box = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(at(x, y), QSizeF(w * u, h * u)); };
    QPen pen(c, 0.8 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (key == QLatin1String("contact")) {
        p.drawEllipse(box(3.3, 1, 3.4, 3.4));
        // A span of 0 to 180*16 draws only the upper half of the ellipse, which gives the
        // shoulders under the head.
        p.drawArc(box(1.5, 5, 7, 7), 0, 180 * 16);
    } else if (key == QLatin1String("message")) {
        QPainterPath bubble;
        bubble.addRoundedRect(box(1, 1.5, 8, 5.5), u, u);
        p.drawPath(bubble);
        p.drawLine(at(3, 7), at(2.5, 9));
        p.drawLine(at(2.5, 9), at(5, 7));
        p.drawLine(at(2.8, 3.6), at(7.2, 3.6));
        p.drawLine(at(2.8, 5), at(6, 5));
    } else if (key == QLatin1String("phone")) {
        p.drawRoundedRect(box(3, 0.8, 4, 8.4), 0.8 * u, 0.8 * u);
        p.drawLine(at(4.3, 7.8), at(5.7, 7.8));
        p.drawRect(box(3.8, 2, 2.4, 4.4));
    } else if (key == QLatin1String("settings")) {
        // Eight spokes at 45-degree steps, from radius 2.6 to 3.8 around the centre (5, 5), make
        // the gear teeth. The ring and hub drawn afterwards cover their inner ends.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(at(5 + 2.6 * std::cos(a), 5 + 2.6 * std::sin(a)),
                       at(5 + 3.8 * std::cos(a), 5 + 3.8 * std::sin(a)));
        }
        p.drawEllipse(box(2.4, 2.4, 5.2, 5.2));
        p.drawEllipse(box(4, 4, 2, 2));
    } else if (key == QLatin1String("internet")) {
        p.drawEllipse(box(1, 1, 8, 8));
        p.drawEllipse(box(3.2, 1, 3.6, 8));
        p.drawLine(at(1, 5), at(9, 5));
        p.drawLine(at(1.8, 3), at(8.2, 3));
        p.drawLine(at(1.8, 7), at(8.2, 7));
    } else if (key == QLatin1String("email")) {
        p.drawRoundedRect(box(1, 2.2, 8, 5.6), 0.6 * u, 0.6 * u);
        p.drawLine(at(1.2, 2.6), at(5, 5.6));
        p.drawLine(at(5, 5.6), at(8.8, 2.6));
    } else if (key == QLatin1String("fax")) {
        p.drawRect(box(3, 1, 4, 3));
        p.drawRoundedRect(box(1, 4, 8, 3.6), 0.6 * u, 0.6 * u);
        p.drawRect(box(3, 6.4, 4, 2.6));
        p.drawPoint(at(7.6, 5.2));
    } else if (key == QLatin1String("calldata")) {
        p.drawEllipse(box(1, 1, 8, 8));
        p.drawLine(at(5, 5), at(5, 2.6));
        p.drawLine(at(5, 5), at(6.8, 6.2));
    }
    p.restore();
}

// A launcher: a rounded tile with the symbol and the caption; "down" is the pressed look.
QImage launcher(const QString& key, const QString& caption, bool down) {
    // The 2-pixel margin around the 92 by 80 tile keeps its 1-pixel border inside the 96 by 84
    // canvas. The pressed look swaps the colours: the tile fills with the accent, and the symbol
    // and caption turn white, with the caption in bold.
    QImage image = canvas(96, 84);
    QPainter p(&image);
    setup(p);
    const QRectF tile(2, 2, 92, 80);
    p.setPen(QPen(down ? kAccentDark : QColor(0xd3, 0xdb, 0xe6), 1));
    p.setBrush(down ? kAccent : kWhite);
    p.drawRoundedRect(tile, 10, 10);
    const QColor ink = down ? kWhite : kAccent;
    drawLauncherSymbol(p, key, QRectF(30, 8, 36, 36), ink);
    p.setPen(down ? kWhite : kInk);
    QFont f = font(13, down);
    p.setFont(f);
    // The caption box spans the tile width from y 50, below the symbol square that ends at y 44; a
    // longer caption is clipped rather than wrapped.
    p.drawText(QRectF(4, 50, 88, 26), Qt::AlignCenter, caption);
    return image;
}

QImage node(const QString& key) {
    // 20 by 20 tree-node pictures. The accent pen and pale fill set here apply to every key except
    // folder, which sets its own yellow colours. An unknown key yields a fully transparent
    // picture.
    QImage image = canvas(20, 20);
    QPainter p(&image);
    setup(p);
    QPen pen(kAccent, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QColor fill(0xdc, 0xe9, 0xfa);
    p.setBrush(fill);
    if (key == QLatin1String("folder")) {
        QPainterPath path;
        path.moveTo(2, 5);
        path.lineTo(8, 5);
        path.lineTo(10, 7);
        path.lineTo(18, 7);
        path.lineTo(18, 16);
        path.lineTo(2, 16);
        path.closeSubpath();
        p.setPen(QPen(QColor(0xc4, 0x8a, 0x12), 1.5));
        p.setBrush(QColor(0xf7, 0xd2, 0x7a));
        p.drawPath(path);
    } else if (key == QLatin1String("inbox") || key == QLatin1String("outbox")) {
        p.drawRect(QRectF(2.5, 10, 15, 7));
        // inbox and outbox share the tray and the stem; only the arrow head differs. For inbox it
        // sits at the stem's lower end (y 11) and points down into the tray; for outbox it sits at
        // the top (y 2.5) and points away.
        p.setBrush(Qt::NoBrush);
        const bool in = key == QLatin1String("inbox");
        p.drawLine(QPointF(10, 2.5), QPointF(10, 11));
        if (in) {
            p.drawLine(QPointF(7, 8), QPointF(10, 11));
            p.drawLine(QPointF(13, 8), QPointF(10, 11));
        } else {
            p.drawLine(QPointF(7, 5.5), QPointF(10, 2.5));
            p.drawLine(QPointF(13, 5.5), QPointF(10, 2.5));
        }
    } else if (key == QLatin1String("drafts")) {
        p.drawRect(QRectF(3.5, 2.5, 11, 15));
        p.setPen(QPen(kAccentDark, 2, Qt::SolidLine, Qt::RoundCap));
        // The pen thickens to 2 in the darker accent before the slash, so the pencil stroke stands
        // out from the page outline.
        p.drawLine(QPointF(9, 14), QPointF(17, 6));
    } else if (key == QLatin1String("simphonebook")) {
        QPainterPath card;
        card.moveTo(4, 2.5);
        card.lineTo(12.5, 2.5);
        card.lineTo(16, 6);
        card.lineTo(16, 17.5);
        card.lineTo(4, 17.5);
        card.closeSubpath();
        p.drawPath(card);
        p.setBrush(QColor(0xe0, 0xb0, 0x3c));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(6.5, 9, 7, 6), 1, 1);
    } else if (key == QLatin1String("pcphonebook")) {
        p.drawRoundedRect(QRectF(2.5, 3, 15, 10), 1.5, 1.5);
        p.drawLine(QPointF(10, 13), QPointF(10, 16));
        p.drawLine(QPointF(6, 17), QPointF(14, 17));
    } else if (key == QLatin1String("addressbook")) {
        p.drawRoundedRect(QRectF(4, 2.5, 12, 15), 1.5, 1.5);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(10, 8), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(6.5, 10.5, 7, 6), 0, 180 * 16);
    }
    return image;
}

QImage antenna(int level) {
    QImage image = canvas(32, 24);
    QPainter p(&image);
    setup(p);
    p.setPen(Qt::NoPen);
    // Four bars with heights 6, 11, 16 and 21 stand on the line y 22, 7 pixels apart. Bars whose
    // index is below level are green, so level 3 lights the three shortest. Level 0 also gets a
    // red cross in the top left corner.
    for (int bar = 0; bar < 4; ++bar) {
        const qreal h = 6 + bar * 5;
        p.setBrush(bar < level ? QColor(0x22, 0x9a, 0x4a) : QColor(0xcf, 0xd6, 0xe0));
        p.drawRoundedRect(QRectF(3 + bar * 7, 22 - h, 5, h), 1, 1);
    }
    if (level == 0) {
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(10, 10));
        p.drawLine(QPointF(10, 3), QPointF(3, 10));
    }
    return image;
}

QImage gprs() {
    QImage image = canvas(40, 18);
    QPainter p(&image);
    setup(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x9a, 0x4a));
    // The 0.5 inset keeps the rounded pill's antialiased edge inside the 40 by 18 canvas.
    p.drawRoundedRect(QRectF(0.5, 0.5, 39, 17), 4, 4);
    p.setPen(kWhite);
    p.setFont(font(11, true));
    p.drawText(QRectF(0, 0, 40, 18), Qt::AlignCenter, QStringLiteral("GPRS"));
    return image;
}

QImage icon() {
    QImage image = canvas(64, 64);
    QPainter p(&image);
    setup(p);
    // The gradient runs from light to dark, the reverse of the skin and the splash, on a 60-pixel
    // rounded square with a 2-pixel transparent margin.
    QLinearGradient bg(0, 0, 64, 64);
    bg.setColorAt(0, kAccent);
    bg.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    drawMark(p, QRectF(10, 8, 44, 44), kWhite);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // The QGuiApplication is created before the argument check, because Qt's font and text drawing
    // need a GUI application object to exist.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_pictures PROGRAM_FOLDER\n");
        return 2;
    }
    const QDir bin(QString::fromLocal8Bit(argv[1]));
    // Each save result is folded into ok with &=, so one failed write does not stop the rest, and
    // the exit code is 1 when any picture failed.
    bool ok = true;
    for (const Language& lang : languages()) {
        const QString suffix = QLatin1String(lang.skinSuffix);
        // For example, skinSuffix "en" gives <folder>/tz.enpanel.bin. The contents are PNG data
        // despite the .bin name, because save always writes the PNG format.
        ok &= save(skin(lang), bin.filePath(QStringLiteral("tz.") + suffix + QStringLiteral("panel.bin")));
        ok &= save(splash(lang), bin.filePath(QStringLiteral("tz.") + suffix + QStringLiteral("splash.bin")));
        for (int i = 0; i < 8; ++i) {
            const QString key = QLatin1String(kLaunchers[i]);
            // For english and contact this is <folder>/pictures/english/contact, to which .png and
            // -down.png are appended for the two looks.
            const QString base = bin.filePath(QStringLiteral("pictures/") + QLatin1String(lang.dir) + u'/' + key);
            ok &= save(launcher(key, lang.captions[i], false), base + QStringLiteral(".png"));
            ok &= save(launcher(key, lang.captions[i], true), base + QStringLiteral("-down.png"));
        }
    }
    for (const char* key : {"inbox", "outbox", "drafts", "folder", "simphonebook", "pcphonebook", "addressbook"})
        ok &= save(node(QLatin1String(key)),
                   bin.filePath(QStringLiteral("pictures/nodes/%1.png").arg(QLatin1String(key))));
    // Levels 0 to 4 give antenna0.png to antenna4.png, from no bars lit to all four lit.
    for (int level = 0; level <= 4; ++level)
        ok &= save(antenna(level), bin.filePath(QStringLiteral("pictures/antenna%1.png").arg(level)));
    ok &= save(gprs(), bin.filePath(QStringLiteral("pictures/gprs.png")));
    ok &= save(icon(), bin.filePath(QStringLiteral("pictures/deskmate.png")));
    return ok ? 0 : 1;
}

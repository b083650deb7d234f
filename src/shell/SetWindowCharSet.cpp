/*
 * Fits a window's controls to the user's language. It picks a charset number and a writing system
 * from the language code, then stores the number on each child widget. Where a widget's font
 * family lacks that script, it swaps in the first installed family that has it.
 */
#include "SetWindowCharSet.h"

#include "platform/LibFunction.h"

#include <QFontDatabase>
#include <QWidget>

namespace dm {

namespace {

void showScript(QWidget* control, QFontDatabase::WritingSystem script) {
    // A font that already covers the script is left alone, and so is one for which no installed
    // family covers it.
    if (QFontDatabase::writingSystems(control->font().family()).contains(script)) return;
    const QStringList families = QFontDatabase::families(script);
    if (families.isEmpty()) return;
    QFont font = control->font();
    font.setFamily(families.first());
    control->setFont(font);
}

}  // namespace

void SetWindowCharSet(const Deskmate& ctx, QWidget* window) {
    if (!window) {
        gFunct_TraceLine(ctx, QStringLiteral("#Error @SetWindowCharSet:no window"), 0);
        return;
    }
    const QString& code = ctx.gstrLanguageCode;
    int charset = 0;
    auto script = QFontDatabase::Any;
    gFunct_TraceLine(ctx, QStringLiteral("SetWindowCharSet: 1"), 2);
    if (code == u"CH") script = QFontDatabase::SimplifiedChinese;
    if (code == u"CHT") script = QFontDatabase::TraditionalChinese;
    gFunct_TraceLine(ctx, QStringLiteral("SetWindowCharSet: 2"), 2);
    if (code == u"THAI") {
        charset = 222;
        script = QFontDatabase::Thai;
    }
    gFunct_TraceLine(ctx, QStringLiteral("SetWindowCharSet: 3"), 2);
    if (code == u"HEBREW") {
        charset = 177;
        script = QFontDatabase::Hebrew;
    }
    gFunct_TraceLine(ctx, QStringLiteral("SetWindowCharSet: 4"), 2);

    // findChildren reaches every descendant but not the window itself; a code matching none of the
    // checks gives charset 0 and no font change.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->setProperty("fontCharset", charset);
        if (script != QFontDatabase::Any) showScript(control, script);
    }
}

}  // namespace dm

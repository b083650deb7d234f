/*
 * Cleans and checks text before it goes into AT commands. Each function makes one pass over the
 * characters.
 */
#include "AtText.h"

namespace dm {

QString typedNumber(const QString& typed) {
    QString number;
    number.reserve(typed.size());
    for (QChar c : typed)
        if (c != u' ' && c != u'-' && c != u'(' && c != u')' && c != u'.' && c != u'\t') number += c;
    return number;
}

bool isDialableNumber(const QString& number) {
    if (number.isEmpty()) return false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        // "+" passes only at index 0, so "12+3" is rejected; an empty number is rejected above.
        const bool ok = (c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || (c == u'+' && i == 0);
        if (!ok) return false;
    }
    return true;
}

QString quotableName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        if (c != u'"' && c != u'\r' && c != u'\n' && c != QChar(0x1A) && c != QChar(0x1B)) out += c;
    return out;
}

}  // namespace dm

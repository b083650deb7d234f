#include "SmsStoredText.h"

#include "codec/Concat.h"
#include "codec/GsmAlphabet.h"
#include "codec/PduCodec.h"
#include "codec/TextConvert.h"

namespace dm {

namespace {

const QString kDataSep = QStringLiteral("----");
const QString kCountSep = QStringLiteral("--");

// Views into the stored text: a box lists thousands of these, and only the user data is copied.
struct StoredParts {
    QStringView userData;
    QStringView coding;  // "00"/"08", or the moved form's mark "0"/"80"
    int characters = 0;
    bool moved = false;  // no "--" part
};

StoredParts split(QStringView stored) {
    StoredParts p;
    const qsizetype sep = stored.indexOf(kDataSep);
    if (sep < 0) return p;
    p.userData = stored.left(sep);
    const QStringView rest = stored.mid(sep + kDataSep.size());
    const qsizetype count = rest.indexOf(kCountSep);
    p.moved = count < 0;
    p.coding = p.moved ? rest : rest.left(count);
    if (!p.moved) p.characters = rest.mid(count + kCountSep.size()).toInt();
    return p;
}

// Septets really carried by 7-bit user data: a whole number of octets can hold one septet
// more than was sent, and that last one is then the zero fill, not an "@".
int septetsOf(const QString& userDataHex) {
    const int octets = int(userDataHex.size() / 2);
    int septets = octets * 8 / 7;
    if (octets > 0 && octets % 7 == 0 && userDataHex.right(2).toInt(nullptr, 16) >> 1 == 0) --septets;
    return septets;
}

// The moved form keeps the whole user data, concatenation header included.
QString decodeMoved(const Deskmate& ctx, const StoredParts& p) {
    const bool ucs2 = p.coding == QLatin1String("80");
    const QString userData = p.userData.toString();
    const bool header = tz_concat_info(userData).has_value();
    int32_t codePage = 0;
    const QString text = userDataToText(ctx, ucs2 ? 2 : 0, userData,
                                        ucs2 ? int(userData.size() / 2) : septetsOf(userData), header, codePage);
    return header ? text.mid(7) : text;
}

}  // namespace

QString smsStoredText(const QString& userDataHex, const QString& coding, int characters) {
    return userDataHex + kDataSep + coding + kCountSep + QString::number(characters);
}

QString smsMovedText(const QString& userDataHex, int16_t alphabet) {
    return userDataHex + kDataSep + (alphabet == 2 ? QStringLiteral("80") : QStringLiteral("0"));
}

QString smsStoredTextDecode(const Deskmate& ctx, const QString& stored) {
    const StoredParts p = split(stored);
    if (p.coding.isEmpty()) return stored;
    if (p.moved) return decodeMoved(ctx, p);
    if (p.coding == QLatin1String("08")) {
        int32_t codePage = 0;
        return tz_ucs2_to_text(ctx, p.userData.toString(), codePage);
    }
    const QString text = tz_gsm_to_text(tz_pdu_octet_to_septet(p.userData.toString()));
    return p.characters > 0 ? text.left(p.characters) : text;
}

QString smsStoredCoding(const QString& stored) {
    const StoredParts p = split(stored);
    return p.coding == QLatin1String("08") || p.coding == QLatin1String("80") ? QStringLiteral("08")
                                                                              : QStringLiteral("00");
}

QString smsComposedText(const Deskmate& ctx, const QString& text) {
    const QString body = text.trimmed();
    int32_t codePage = codePageOfLanguage(ctx.gstrLanguageCode);
    QString userData;
    QString coding;
    if (codePage != 0) {
        userData = textToUcs2(ctx, body, codePage);
        coding = QStringLiteral("08");
    }
    if (codePage == 0 || tz_detect_code_page(ctx, userData) == 0) {
        int16_t force = 0;
        const QStringList pieces = tz_pdu_encode(ctx, QString(), body, QString(), codePage, force).split(kDataSep);
        userData = pieces.value(1);
        coding = pieces.value(2);
    }
    return smsStoredText(userData, coding, int(body.size()));
}

}  // namespace dm

/*
 * Reads and writes vCard text. readVCards unfolds the physical lines and parses each one into a
 * ContentLine holding the name, types, encoding and decoded value. Between BEGIN:VCARD and
 * END:VCARD it fills a VCard, sorting phone numbers into lists by type. writeVCards goes the other
 * way from ContactRecord values, escaping the text fields and passing each line through fold.
 * VCard::toContact turns a read card into a ContactRecord, picking one main number and the first
 * number of each other kind.
 */
#include "VCard.h"

#include <QStringDecoder>
#include <QStringList>

namespace dm {

namespace {

// The limit for one physical output line in UTF-8 octets, not counting the CR LF that ends it.
constexpr int kFoldOctets = 75;

struct ContentLine {
    QString name;       // upper case, without a group prefix
    QStringList types;  // TYPE values and bare 2.1 types, lower case
    QString encoding;   // lower case
    QString charset;
    QString value;
};

bool isQuotedPrintable(const QString& line) {
    // Only the part before the first colon holds parameters, so a value that merely contains the
    // word does not count.
    const int colon = int(line.indexOf(u':'));
    return colon > 0 && line.left(colon).contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

// Physical lines joined into logical ones: a line that begins with a space or a tab continues
// the one before (RFC 2425), and a quoted-printable value that ends with "=" goes on in the
// next line (vCard 2.1).
QStringList unfold(const QString& text) {
    QStringList lines;
    bool softBreak = false;
    // CR LF is turned into LF before splitting, and any stray CR left over is removed from each
    // line.
    for (const QString& raw : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        const QString line = QString(raw).remove(u'\r');
        if (softBreak && !lines.isEmpty()) {
            // A soft break drops the trailing "=" and appends the next line whole. Example:
            // "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed by "cd" gives
            // "NOTE;ENCODING=QUOTED-PRINTABLE:abcd".
            lines.last().chop(1);
            lines.last() += line;
        } else if (!lines.isEmpty() && (line.startsWith(u' ') || line.startsWith(u'\t'))) {
            // Only the single leading space or tab is dropped; any further whitespace belongs to
            // the value.
            lines.last() += line.mid(1);
        } else {
            lines << line;
        }
        // The test runs on the joined line, so a quoted-printable value can run across several
        // physical lines.
        softBreak = isQuotedPrintable(lines.last()) && lines.last().endsWith(u'=');
    }
    return lines;
}

QString decodeQuotedPrintable(const QString& value, const QString& charset) {
    QByteArray bytes;
    // The value is handled as UTF-8 bytes. Each "=" followed by two hex digits becomes one byte;
    // an "=" without two hex digits after it is kept as it is.
    const QByteArray in = value.toUtf8();
    for (int i = 0; i < in.size(); ++i) {
        bool ok = false;
        if (in[i] == '=' && i + 2 < in.size()) {
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(byte));
                i += 2;
                continue;
            }
        }
        bytes.append(in[i]);
    }
    // The bytes are decoded in the CHARSET named on the line, or in UTF-8 when none is given. An
    // unknown charset also falls back to UTF-8. Example: "=C3=A9" with no charset gives "é".
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid()) return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

ContentLine parseLine(const QString& line) {
    ContentLine out;
    const int colon = int(line.indexOf(u':'));
    // A line with no colon, or one that starts with a colon, gives an empty name, and readVCards
    // ignores it.
    if (colon <= 0) return out;
    QStringList params = line.left(colon).split(u';');
    out.name = params.takeFirst().toUpper();
    // A group prefix is dropped: "ITEM1.TEL" becomes "TEL".
    if (const int dot = int(out.name.lastIndexOf(u'.')); dot >= 0) out.name = out.name.mid(dot + 1);
    for (const QString& p : params) {
        const int eq = int(p.indexOf(u'='));
        // A parameter without "=" is taken as a type, as in "TEL;CELL;PREF:". A TYPE value may
        // also be a comma list, as in TYPE=work,voice.
        const QString key = eq < 0 ? QStringLiteral("TYPE") : p.left(eq).toUpper();
        const QString val = eq < 0 ? p : p.mid(eq + 1);
        if (key == QLatin1String("TYPE")) {
            for (const QString& t : val.split(u',')) out.types << t.trimmed().toLower().remove(u'"');
        } else if (key == QLatin1String("ENCODING")) {
            out.encoding = val.toLower();
        } else if (key == QLatin1String("CHARSET")) {
            out.charset = val;
        }
    }
    // A 2.1 bare "QUOTED-PRINTABLE" parameter reads as a type.
    if (out.types.contains(QStringLiteral("quoted-printable"))) out.encoding = QStringLiteral("quoted-printable");
    // The value is everything after the first colon, so any later colons stay in it.
    out.value = line.mid(colon + 1);
    if (out.encoding == QLatin1String("quoted-printable")) out.value = decodeQuotedPrintable(out.value, out.charset);
    return out;
}

// A structured value split at the separators that are not escaped, each part unescaped.
QStringList splitValue(const QString& value, QChar separator) {
    // The list starts with one empty part, so an empty value gives one empty part and "Doe;Ann;;;"
    // gives five parts.
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            // "\n" or "\N" becomes a line break, and any other escaped character stands for
            // itself. A backslash as the last character is kept literally.
            parts.last() += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString unescape(const QString& value) {
    // A null QChar as the separator means the parts are only unescaped and joined back into one
    // string.
    return splitValue(value, QChar()).join(QString());
}

QString escape(QString value) {
    // Backslashes are doubled first, so the backslashes added for the other characters are not
    // doubled again. CR LF is replaced before a lone LF so that the pair gives a single \n.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u',', QStringLiteral("\\,"));
    value.replace(u';', QStringLiteral("\\;"));
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.remove(u'\r');
    return value;
}

// A line folded so that no physical line passes 75 octets, never inside a character.
QString fold(const QString& line) {
    QString out;
    int octets = 0;
    for (int i = 0; i < line.size(); ++i) {
        // A surrogate pair is measured and moved as one character, so a fold never splits it.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size();
        const QString ch = pair ? line.mid(i, 2) : line.mid(i, 1);
        const int size = int(ch.toUtf8().size());
        if (octets + size > kFoldOctets) {
            out += QStringLiteral("\r\n ");
            // The continuation line starts with the space, which counts as one octet. Example: 80
            // ASCII characters give a first line of 75, then a space followed by the last 5.
            octets = 1;
        }
        out += ch;
        octets += size;
        if (pair) ++i;
    }
    return out + QStringLiteral("\r\n");
}

void addNumber(VCard& card, const ContentLine& line, QStringList& preferred) {
    QString number = unescape(line.value).trimmed();
    // A "tel:" URI prefix is removed so the number is stored bare; a number left empty is not
    // added.
    if (number.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
    if (number.isEmpty()) return;
    const QStringList& t = line.types;
    // Preferred numbers are only noted here; readVCards moves them forward when the card ends.
    if (t.contains(QStringLiteral("pref"))) preferred << number;
    // The first matching type wins in this order, so "work,fax" goes to fax and "cell,work" goes
    // to cell.
    if (t.contains(QStringLiteral("cell")))
        card.cell << number;
    else if (t.contains(QStringLiteral("fax")))
        card.fax << number;
    else if (t.contains(QStringLiteral("work")))
        card.work << number;
    else if (t.contains(QStringLiteral("home")))
        card.home << number;
    else
        card.other << number;
}

}  // namespace

QString VCard::displayName() const {
    if (!formattedName.trimmed().isEmpty()) return formattedName.trimmed();
    // Example: a given name "Ann" with an empty family name gives "Ann", because the trailing
    // space is trimmed.
    return QStringList{givenName.trimmed(), familyName.trimmed()}.join(u' ').trimmed();
}

QString VCard::mainNumber() const {
    // Fax numbers are never chosen.
    for (const QStringList* list : {&cell, &work, &home, &other})
        if (!list->isEmpty()) return list->first();
    return QString();
}

ContactRecord VCard::toContact() const {
    ContactRecord c;
    c.loc = QStringLiteral("PC");
    c.name = displayName();
    c.number = mainNumber();
    // The number type code depends only on whether the number contains a '+'.
    c.numberType = c.number.contains(u'+') ? QStringLiteral("145") : QStringLiteral("129");
    c.company = organisation;
    c.officeTel = work.value(0);
    c.officeFax = fax.value(0);
    // A second cell number is the mobile beside the main one.
    c.mobile = cell.value(cell.size() > 1 ? 1 : 0);
    c.homeTel = home.value(0);
    c.email = email;
    c.url = url;
    return c;
}

QList<VCard> readVCards(const QString& text) {
    QList<VCard> cards;
    std::optional<VCard> card;
    QStringList preferred;
    for (const QString& raw : unfold(text)) {
        const ContentLine line = parseLine(raw);
        const QString value = line.value.trimmed();
        if (line.name == QLatin1String("BEGIN") && value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // A BEGIN inside an unfinished card starts over and drops that card. A card with no
            // END before the text ends is never added.
            card.emplace();
            preferred.clear();
        } else if (!card) {
            continue;
        } else if (line.name == QLatin1String("END")) {
            // The number marked preferred goes first among the others of its type.
            for (const QString& pref : preferred)
                for (QStringList* list : {&card->cell, &card->work, &card->home, &card->other})
                    if (list->removeOne(pref)) list->prepend(pref);
            // The preferred numbers have just been moved to the front of their lists. Fax is not
            // among the lists reordered, and with two preferred numbers in one list the later one
            // ends up first. The card is then copied out and reset, so lines between END and the
            // next BEGIN are skipped.
            cards << *card;
            card.reset();
        } else if (line.name == QLatin1String("FN")) {
            card->formattedName = unescape(line.value);
        } else if (line.name == QLatin1String("N")) {
            const QStringList parts = splitValue(line.value, u';');
            // N holds the family name first and the given name second; its further parts are not
            // kept.
            card->familyName = parts.value(0);
            card->givenName = parts.value(1);
        } else if (line.name == QLatin1String("TEL")) {
            addNumber(*card, line, preferred);
        } else if (line.name == QLatin1String("ORG")) {
            // Only the first part of ORG is kept.
            card->organisation = splitValue(line.value, u';').value(0);
        } else if (line.name == QLatin1String("EMAIL") && card->email.isEmpty()) {
            card->email = unescape(line.value).trimmed();
        } else if (line.name == QLatin1String("URL") && card->url.isEmpty()) {
            card->url = unescape(line.value).trimmed();
        }
    }
    return cards;
}

QString writeVCards(const QList<ContactRecord>& contacts) {
    QString out;
    for (const ContactRecord& c : contacts) {
        const QString name = c.name.trimmed();
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        out += fold(QStringLiteral("FN:") + escape(name));
        // The whole name goes into N's family part, followed by four empty parts.
        out += fold(QStringLiteral("N:") + escape(name) + QStringLiteral(";;;;"));
        // The main number is written as CELL. A number that is empty after trimming produces no
        // TEL line.
        const std::pair<const char*, QString> numbers[] = {{"CELL", c.number.trimmed()},
                                                           {"WORK,VOICE", c.officeTel.trimmed()},
                                                           {"HOME,VOICE", c.homeTel.trimmed()},
                                                           {"WORK,FAX", c.officeFax.trimmed()}};
        for (const auto& [type, number] : numbers)
            if (!number.isEmpty()) out += fold(QStringLiteral("TEL;TYPE=") + QLatin1String(type) + u':' + number);
        // The main number is the cell number of the card; a mobile number of its own follows it.
        if (const QString mobile = c.mobile.trimmed(); !mobile.isEmpty() && mobile != c.number.trimmed())
            out += fold(QStringLiteral("TEL;TYPE=CELL:") + mobile);
        // These fields are escaped and skipped when they are empty after trimming.
        const std::pair<const char*, QString> fields[] = {
            {"ORG", c.company.trimmed()}, {"EMAIL;TYPE=INTERNET", c.email.trimmed()}, {"URL", c.url.trimmed()}};
        for (const auto& [key, value] : fields)
            if (!value.isEmpty()) out += fold(QLatin1String(key) + u':' + escape(value));
        out += QStringLiteral("END:VCARD\r\n");
    }
    return out;
}

}  // namespace dm

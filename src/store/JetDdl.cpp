/*
 * Rewrites Jet-style CREATE TABLE and ALTER TABLE text for SQLite. Counter or autoincrement
 * primary keys become INTEGER PRIMARY KEY AUTOINCREMENT, memo and text(n) become TEXT, and any
 * other statement is returned unchanged.
 */
#include "JetDdl.h"

#include <QRegularExpression>

namespace dm {

QString translateJetDdl(const QString& sql) {
    static const QRegularExpression ddl(QStringLiteral(R"(^\s*(create\s+table|alter\s+table)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!ddl.match(sql).hasMatch()) return sql;

    static const QRegularExpression counterKey(QStringLiteral(R"(\b(counter|autoincrement)\s+primary\s+key\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The lookahead accepts a match only before a space, comma, ")" or the end. So "text (64)"
    // matches, but a name such as "memos" does not.
    static const QRegularExpression text(QStringLiteral(R"(\b(memo|text\s*\(\s*\d+\s*\))(?=[\s,)]|$))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(counterKey, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    out.replace(text, QStringLiteral("TEXT"));
    return out;
}

}  // namespace dm

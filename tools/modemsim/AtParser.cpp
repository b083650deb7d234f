/*
 * Splits the text after "AT" into commands, and provides helpers that break a command's argument
 * text into values. parseAtLine walks the line once with a shared position and picks the form from
 * the first character: prefixed extended commands, "&" commands, S registers, D, or basic letter
 * commands. readTail reads the "?", "=?" and "=..." suffixes of extended commands and S registers
 * and moves the same position forward. splitArgs, unquote and toInt then work on the args a
 * command kept.
 */
#include "AtParser.h"

namespace dm::sim {

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads "=..." / "?" / "=?" and the arguments up to an unquoted ";".
void readTail(const QByteArray& s, int& i, AtCommand& cmd) {
    // A name followed by none of the three suffixes stays an Action. Set args run to the first ";"
    // outside double quotes, so in +X="a;b" the semicolon stays inside the args. i is left on that
    // ";" or at the end of the line, for the caller to check.
    if (i < s.size() && s[i] == '?') {
        cmd.kind = AtCommand::Kind::Read;
        ++i;
    } else if (i < s.size() && s[i] == '=') {
        ++i;
        if (i < s.size() && s[i] == '?') {
            cmd.kind = AtCommand::Kind::Test;
            ++i;
        } else {
            cmd.kind = AtCommand::Kind::Set;
            bool quoted = false;
            const int start = i;
            while (i < s.size() && (quoted || s[i] != ';')) {
                if (s[i] == '"') quoted = !quoted;
                ++i;
            }
            cmd.args = s.mid(start, i - start).trimmed();
        }
    }
}

}  // namespace

std::optional<QList<AtCommand>> parseAtLine(const QByteArray& body) {
    QList<AtCommand> out;
    const QByteArray& s = body;
    int i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ';' || c == ' ') {
            ++i;
            continue;
        }
        AtCommand cmd;
        if (c == '+' || c == '%' || c == '*' || c == '^') {
            int j = i + 1;
            while (j < s.size() && isNameChar(s[j])) ++j;
            // A prefix with no name characters after it, such as a lone "+", is a syntax error.
            if (j == i + 1) return std::nullopt;
            cmd.name = s.mid(i, j - i).toUpper();
            i = j;
            readTail(s, i, cmd);
            // After the suffix only a ";" or the end of the line may follow, so "+CREG?1" makes
            // the whole line fail.
            if (i < s.size() && s[i] != ';') return std::nullopt;
        } else if (c == '&') {
            if (i + 1 >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i + 1]))) return std::nullopt;
            cmd.name = s.mid(i, 2).toUpper();
            i += 2;
            const int start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            cmd.args = s.mid(start, i - start);
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            cmd.name = QByteArray(1, char(std::toupper(static_cast<unsigned char>(c))));
            ++i;
            // D swallows the rest of the line, commands after a ";" included: "D0123;E0" gives D
            // with args "0123;E0".
            if (cmd.name == "D") {
                cmd.args = s.mid(i).trimmed();
                i = int(s.size());
            } else if (cmd.name == "S") {
                const int start = i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                // The register number becomes part of the name: "S0=2" gives name "S0", kind Set,
                // args "2".
                cmd.name += s.mid(start, i - start);
                readTail(s, i, cmd);
            } else {
                const int start = i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                // A basic command takes only the digits that follow, so "E0V1" yields E with "0"
                // and V with "1", and no separator is needed between them.
                cmd.args = s.mid(start, i - start);
            }
        } else {
            return std::nullopt;
        }
        out.append(cmd);
    }
    return out;
}

QList<QByteArray> splitArgs(const QByteArray& args) {
    QList<QByteArray> out;
    // Empty or blank args give an empty list rather than one empty element. A trailing comma still
    // adds a final empty element: "1," gives "1" and "".
    if (args.trimmed().isEmpty()) return out;
    QByteArray cur;
    bool quoted = false;
    for (char c : args) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            out.append(cur.trimmed());
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    out.append(cur.trimmed());
    return out;
}

bool isQuoted(const QByteArray& arg) {
    return arg.size() >= 2 && arg.startsWith('"') && arg.endsWith('"');
}

QByteArray unquote(const QByteArray& arg) {
    return isQuoted(arg) ? arg.mid(1, arg.size() - 2) : arg;
}

std::optional<int> toInt(const QByteArray& arg) {
    bool ok = false;
    const int v = arg.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace dm::sim

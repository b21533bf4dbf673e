#include "JetSql.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace {

enum class Kind { Space, Word, Bracketed, String, Number, Parameter, Symbol };

struct Token
{
    Kind kind;
    QString text;
    int wrapOpen = 0;  // COALESCE( before the token
    int wrapClose = 0; // ,'') after the token
    QString before;    // outside the COALESCE wraps: a Like's folding
    QString after;
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

QVector<Token> tokenize(const QString &s)
{
    QVector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        Kind kind = Kind::Symbol;
        QString text;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace())
                ++j;
            kind = Kind::Space;
        } else if (c == u'"' || c == u'\'') {
            // Quotes inside are doubled in both forms of literal.
            while (j < n) {
                if (s[j] == c && j + 1 < n && s[j + 1] == c) {
                    text += c;
                    j += 2;
                } else if (s[j] == c) {
                    ++j;
                    break;
                } else {
                    text += s[j++];
                }
            }
            tokens.push_back({Kind::String, text, 0, 0, {}, {}});
            i = j;
            continue;
        } else if (c == u'[') {
            while (j < n && s[j] != u']')
                ++j;
            j = qMin(j + 1, n);
            kind = Kind::Bracketed;
        } else if (c == u':' && i + 1 < n && isWordChar(s[i + 1])) {
            while (j < n && isWordChar(s[j]))
                ++j;
            kind = Kind::Parameter;
        } else if (c.isDigit()) {
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            kind = Kind::Number;
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(s[j]))
                ++j;
            kind = Kind::Word;
        } else if ((c == u'<' || c == u'>' || c == u'!' || c == u'|') && j < n &&
                   (s[j] == u'=' || s[j] == u'>' || s[j] == u'|')) {
            ++j;
        }
        tokens.push_back({kind, s.mid(i, j - i), 0, 0, {}, {}});
        i = j;
    }
    return tokens;
}

qsizetype nextSolid(const QVector<Token> &t, qsizetype i)
{
    while (i < t.size() && t[i].kind == Kind::Space)
        ++i;
    return i;
}

qsizetype prevSolid(const QVector<Token> &t, qsizetype i)
{
    while (i >= 0 && t[i].kind == Kind::Space)
        --i;
    return i;
}

bool isWord(const Token &t, const char *word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token &t, const char *symbol) { return t.kind == Kind::Symbol && t.text == QLatin1String(symbol); }

qsizetype matchingClose(const QVector<Token> &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (isSymbol(t[i], "("))
            ++depth;
        else if (isSymbol(t[i], ")") && --depth == 0)
            return i;
    }
    return t.size() - 1;
}

qsizetype matchingOpen(const QVector<Token> &t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (isSymbol(t[i], ")"))
            ++depth;
        else if (isSymbol(t[i], "(") && --depth == 0)
            return i;
    }
    return 0;
}

bool isName(const Token &t) { return t.kind == Kind::Word || t.kind == Kind::Bracketed; }

// The operand left of index `end` (inclusive): a dotted name, a literal, a
// parameter, a parenthesised expression or a function call.
qsizetype operandStart(const QVector<Token> &t, qsizetype end)
{
    qsizetype start = end;
    if (isSymbol(t[end], ")")) {
        start = matchingOpen(t, end);
        const qsizetype before = prevSolid(t, start - 1);
        if (before >= 0 && t[before].kind == Kind::Word)
            start = before;
        return start;
    }
    while (isName(t[start]) && start >= 2 && isSymbol(t[start - 1], ".") && isName(t[start - 2]))
        start -= 2;
    return start;
}

qsizetype operandEnd(const QVector<Token> &t, qsizetype start)
{
    if (isSymbol(t[start], "("))
        return matchingClose(t, start);
    if (t[start].kind == Kind::Word) {
        const qsizetype after = nextSolid(t, start + 1);
        if (after < t.size() && isSymbol(t[after], "("))
            return matchingClose(t, after);
    }
    qsizetype end = start;
    while (isName(t[end]) && end + 2 < t.size() && isSymbol(t[end + 1], ".") && isName(t[end + 2]))
        end += 2;
    return end;
}

// & binds looser than the arithmetic operators (a & 1 + 2 is "a3") and
// tighter than comparisons, so each side of it reaches over + - * / \ ^ Mod.
bool isArithmetic(const Token &t)
{
    return isSymbol(t, "+") || isSymbol(t, "-") || isSymbol(t, "*") || isSymbol(t, "/") || isSymbol(t, "\\") ||
           isSymbol(t, "^") || isWord(t, "Mod");
}

bool isKeyword(const Token &t)
{
    static const QSet<QString> keywords = {
        QStringLiteral("select"), QStringLiteral("where"),  QStringLiteral("and"),     QStringLiteral("or"),
        QStringLiteral("not"),    QStringLiteral("on"),     QStringLiteral("from"),    QStringLiteral("as"),
        QStringLiteral("by"),     QStringLiteral("when"),   QStringLiteral("then"),    QStringLiteral("else"),
        QStringLiteral("case"),   QStringLiteral("like"),   QStringLiteral("in"),      QStringLiteral("is"),
        QStringLiteral("set"),    QStringLiteral("having"), QStringLiteral("between"), QStringLiteral("mod")};
    return t.kind == Kind::Word && keywords.contains(t.text.toLower());
}

bool endsOperand(const Token &t)
{
    return t.kind == Kind::Number || t.kind == Kind::String || t.kind == Kind::Parameter ||
           (isName(t) && !isKeyword(t)) || isSymbol(t, ")");
}

qsizetype arithmeticStart(const QVector<Token> &t, qsizetype end)
{
    qsizetype start = operandStart(t, end);
    for (;;) {
        const qsizetype op = prevSolid(t, start - 1);
        if (op < 0 || !isArithmetic(t[op]))
            return start;
        const qsizetype before = prevSolid(t, op - 1);
        if (before < 0 || !endsOperand(t[before]))
            return start; // a sign, not an operator
        start = operandStart(t, before);
    }
}

qsizetype arithmeticEnd(const QVector<Token> &t, qsizetype start)
{
    while (start + 1 < t.size() && (isSymbol(t[start], "-") || isSymbol(t[start], "+")))
        start = nextSolid(t, start + 1); // a signed operand
    qsizetype end = operandEnd(t, start);
    for (;;) {
        const qsizetype op = nextSolid(t, end + 1);
        if (op >= t.size() || !isArithmetic(t[op]))
            return end;
        qsizetype next = nextSolid(t, op + 1);
        while (next < t.size() && (isSymbol(t[next], "-") || isSymbol(t[next], "+")))
            next = nextSolid(t, next + 1); // a signed operand
        if (next >= t.size())
            return end;
        end = operandEnd(t, next);
    }
}

void translateConcatenation(QVector<Token> &t)
{
    QSet<QPair<qsizetype, qsizetype>> wrapped;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!isSymbol(t[i], "&"))
            continue;
        const qsizetype leftEnd = prevSolid(t, i - 1);
        const qsizetype rightStart = nextSolid(t, i + 1);
        if (leftEnd < 0 || rightStart >= t.size())
            continue;
        t[i].text = QStringLiteral("||");
        const QPair<qsizetype, qsizetype> spans[] = {{arithmeticStart(t, leftEnd), leftEnd},
                                                     {rightStart, arithmeticEnd(t, rightStart)}};
        for (const auto &span : spans) {
            if (wrapped.contains(span))
                continue;
            wrapped.insert(span);
            ++t[span.first].wrapOpen;
            ++t[span.second].wrapClose;
        }
    }
}

const QHash<QString, QString> &functionNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("dateadd"), QStringLiteral("jet_dateadd")},
        {QStringLiteral("datepart"), QStringLiteral("jet_datepart")},
        {QStringLiteral("datediff"), QStringLiteral("jet_datediff")},
        {QStringLiteral("format"), QStringLiteral("jet_format")},
    };
    return names;
}

// "the date of X is a given day", written as three DatePart comparisons with
// numbers (year, month and day in any order), also gets that day as a range
// on X, so that the date index serves it; the original condition stays.
QString withDayRanges(const QString &jet)
{
    static const QString column = QStringLiteral(R"(((?:\[\w+\]|\w+)(?:\.(?:\[\w+\]|\w+))?))");
    static const QString part = QStringLiteral(R"re(DatePart\(\s*"(yyyy|m|d)"\s*,\s*%1\s*\)\s*=\s*(\d{1,4})\b)re");
    static const QRegularExpression dayParts(part.arg(column) + QStringLiteral(R"(\s+AND\s+)") +
                                                 part.arg(QStringLiteral(R"(\2)")) + QStringLiteral(R"(\s+AND\s+)") +
                                                 part.arg(QStringLiteral(R"(\2)")) +
                                                 QStringLiteral(R"((?=\s*(?:$|\)|;|(?:AND|OR|ORDER|GROUP)\b)))"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only a condition that stands as a term of an AND/OR chain can take the
    // brackets of the rewrite without changing what it means ("NOT a AND b").
    static const QRegularExpression standsAlone(QStringLiteral(R"((?:^|\(|\b(?:WHERE|ON|AND|OR|HAVING))\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString out = jet;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = dayParts.match(out); m.hasMatch(); m = dayParts.match(out, from)) {
        from = m.capturedEnd();
        if (!standsAlone.match(QStringView(out).left(m.capturedStart())).hasMatch())
            continue;
        int year = 0, month = 0, day = 0;
        for (const auto &[unit, number] : {std::pair{1, 3}, std::pair{4, 5}, std::pair{6, 7}}) {
            const QString u = m.captured(unit).toLower();
            int &field = u == u"yyyy" ? year : u == u"m" ? month : day;
            if (field)
                field = -1; // the same part twice: not a calendar day
            else
                field = m.captured(number).toInt();
        }
        const QDate date(year, month, day);
        if (year < 1 || month < 1 || day < 1 || !date.isValid())
            continue; // no such day: nothing to add to a condition that matches nothing
        auto midnight = [](QDate d) { return u'"' + d.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00\""); };
        const QString range =
            QStringLiteral("%1 >= %2 AND %1 < %3").arg(m.captured(2), midnight(date), midnight(date.addDays(1)));
        const QString replacement = u'(' + range + QStringLiteral(" AND ") + m.captured(0) + u')';
        out.replace(m.capturedStart(), m.capturedLength(), replacement);
        from = m.capturedStart() + replacement.size();
    }
    return out;
}

// "the date of X is today", written with DateDiff or with three DatePart
// comparisons, also gets the same condition as a range on X, so that the
// index on the date column serves it instead of a scan of every row. The
// range is implied by the original condition, which stays in place.
QString withTodayRanges(const QString &jet)
{
    static const QString column = QStringLiteral(R"(((?:\[\w+\]|\w+)(?:\.(?:\[\w+\]|\w+))?))");
    static const QString range = QStringLiteral("%1 >= Date() AND %1 < DateAdd(\"d\",1,Date())");
    static const QRegularExpression dateDiff(QStringLiteral(R"((\()?DateDiff\(\s*"d"\s*,\s*Date\(\s*\)\s*,\s*)") +
                                                 column + QStringLiteral(R"(\s*\)(?(1)\))\s*=\s*0)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateParts(
        QStringLiteral(R"(DatePart\(\s*"d"\s*,\s*)") + column +
            QStringLiteral(R"(\s*\)\s*=\s*DatePart\(\s*"d"\s*,\s*Date\(\s*\)\s*\)\s+AND\s+)"
                           R"(DatePart\(\s*"m"\s*,\s*\1\s*\)\s*=\s*DatePart\(\s*"m"\s*,\s*Date\(\s*\)\s*\)\s+AND\s+)"
                           R"(DatePart\(\s*"yyyy"\s*,\s*\1\s*\)\s*=\s*DatePart\(\s*"yyyy"\s*,\s*Date\(\s*\)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = jet;
    QRegularExpressionMatch m = dateDiff.match(out);
    if (m.hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(),
                    u'(' + range.arg(m.captured(2)) + QStringLiteral(" AND ") + m.captured(0) + u')');
    m = dateParts.match(out);
    if (m.hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(),
                    u'(' + range.arg(m.captured(1)) + QStringLiteral(" AND ") + m.captured(0) + u')');
    return withDayRanges(out);
}

} // namespace

namespace JetSql {

QString parameterName(const QString &name)
{
    QString n = name.startsWith(u':') ? name.mid(1) : name;
    return u':' + n.toLower();
}

namespace {

// Jet's & binds tighter than Like, so each side of a Like reaches over a
// chain of & and arithmetic.
qsizetype likeOperandStart(const QVector<Token> &t, qsizetype end)
{
    qsizetype start = arithmeticStart(t, end);
    for (;;) {
        const qsizetype op = prevSolid(t, start - 1);
        if (op < 0 || !isSymbol(t[op], "&"))
            return start;
        const qsizetype before = prevSolid(t, op - 1);
        if (before < 0)
            return start;
        start = arithmeticStart(t, before);
    }
}

qsizetype likeOperandEnd(const QVector<Token> &t, qsizetype start)
{
    qsizetype end = arithmeticEnd(t, start);
    for (;;) {
        const qsizetype op = nextSolid(t, end + 1);
        if (op >= t.size() || !isSymbol(t[op], "&"))
            return end;
        const qsizetype next = nextSolid(t, op + 1);
        if (next >= t.size())
            return end;
        end = arithmeticEnd(t, next);
    }
}

// "a Like b": both sides folded by the schema's vestara_fold, which is the
// program's own folding (case and marks ignored, đ as dj) made into a table.
void foldLikeOperands(QVector<Token> &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], "Like"))
            continue;
        qsizetype leftEnd = prevSolid(t, i - 1);
        if (leftEnd >= 0 && isWord(t[leftEnd], "Not"))
            leftEnd = prevSolid(t, leftEnd - 1);
        const qsizetype rightStart = nextSolid(t, i + 1);
        if (leftEnd < 0 || rightStart >= t.size())
            continue;
        const qsizetype leftStart = likeOperandStart(t, leftEnd);
        const qsizetype rightEnd = likeOperandEnd(t, rightStart);
        t[leftStart].before.prepend(QStringLiteral("vestara_fold("));
        t[leftEnd].after.append(u')');
        t[rightStart].before.prepend(QStringLiteral("vestara_fold("));
        t[rightEnd].after.append(u')');
        // The dialect's Like has no escape character; the server's takes a
        // backslash unless told otherwise, so "12\" would fail and "a\%" miss.
        const qsizetype afterRight = nextSolid(t, rightEnd + 1);
        if (afterRight >= t.size() || !isWord(t[afterRight], "Escape"))
            t[rightEnd].after.append(QStringLiteral(" ESCAPE ''"));
        // The folded text in plain character order: LIKE takes no collation that ignores case.
        t[leftEnd].after.append(QStringLiteral(" COLLATE \"C\""));
        t[i].text = QStringLiteral("LIKE");
    }
}

// A name as the server spells it: the schema's names are unquoted there
// (letter case ignored, as in the dialect); a name that is not a plain word
// (an alias with a blank) is quoted, keeping its case.
QString serverName(const QString &bracketed)
{
    const QString name = bracketed.mid(1, bracketed.size() - 2);
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    if (plain.match(name).hasMatch())
        return name;
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The server's numbered parameters: each name once, in the order first met.
QString numbered(const QString &name, QStringList *parameters)
{
    qsizetype at = parameters->indexOf(name);
    if (at < 0) {
        parameters->append(name);
        at = parameters->size() - 1;
    }
    return u'$' + QString::number(at + 1);
}

// "+" next to a text literal joins texts, as in the dialect (a null in it
// gives null, unlike &).
void translateTextPlus(QVector<Token> &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!isSymbol(t[i], "+"))
            continue;
        const qsizetype left = prevSolid(t, i - 1);
        const qsizetype right = nextSolid(t, i + 1);
        if ((left >= 0 && t[left].kind == Kind::String) || (right < t.size() && t[right].kind == Kind::String))
            t[i].text = QStringLiteral("||");
    }
}

// An empty value (a null) comes first in an ascending order and last in a
// descending one, in the dialect as on the file's engine (and in the lists'
// own sort); the server's default is the opposite, so each item of an
// ORDER BY says it.
void orderNullsAsTheDialect(QVector<Token> &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype by = nextSolid(t, i + 1);
        if (!isWord(t[i], "ORDER") || by >= t.size() || !isWord(t[by], "BY"))
            continue;
        qsizetype last = -1; // the current item's last token
        const auto endItem = [&t, &last] {
            if (last >= 0 && !isWord(t[last], "FIRST") && !isWord(t[last], "LAST"))
                t[last].after.append(isWord(t[last], "DESC") ? QStringLiteral(" NULLS LAST")
                                                             : QStringLiteral(" NULLS FIRST"));
            last = -1;
        };
        int depth = 0;
        qsizetype j = by + 1;
        for (; j < t.size(); ++j) {
            const Token &tok = t[j];
            if (tok.kind == Kind::Space)
                continue;
            if (depth == 0 && (isSymbol(tok, ")") || isWord(tok, "LIMIT") || isWord(tok, "OFFSET") ||
                               isWord(tok, "UNION") || isSymbol(tok, ";")))
                break; // the end of a subquery's order, or of the statement's
            if (depth == 0 && isSymbol(tok, ",")) {
                endItem();
                continue;
            }
            if (isSymbol(tok, "("))
                ++depth;
            else if (isSymbol(tok, ")"))
                --depth;
            last = j;
        }
        endItem();
        i = j - 1;
    }
}

Translation translateTo(const QString &jet, Target target)
{
    const bool server = target == Target::PostgreSQL;
    Translation result;
    QVector<Token> t = tokenize(withTodayRanges(jet));

    // Trailing ";" and blanks.
    while (!t.isEmpty() && (t.last().kind == Kind::Space || isSymbol(t.last(), ";")))
        t.removeLast();

    // DELETE k FROM T -> DELETE FROM T
    const qsizetype first = nextSolid(t, 0);
    if (first < t.size() && isWord(t[first], "DELETE")) {
        const qsizetype column = nextSolid(t, first + 1);
        if (column < t.size() && !isWord(t[column], "FROM")) {
            qsizetype end = operandEnd(t, column);
            const qsizetype from = nextSolid(t, end + 1);
            if (from < t.size() && isWord(t[from], "FROM"))
                t.remove(column, from - column);
        }
    }

    if (server) {
        foldLikeOperands(t);
        orderNullsAsTheDialect(t);
    }
    translateTextPlus(t);

    for (qsizetype i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        if (tok.kind == Kind::String) {
            tok.text = u'\'' + QString(tok.text).replace(u'\'', QStringLiteral("''")) + u'\'';
        } else if (tok.kind == Kind::Parameter) {
            tok.text = parameterName(tok.text);
            if (server)
                tok.text = numbered(tok.text, &result.parameters);
        } else if (tok.kind == Kind::Bracketed) {
            if (server)
                tok.text = serverName(tok.text);
        } else if (tok.kind == Kind::Word) {
            const bool qualified = i > 0 && isSymbol(t[i - 1], ".");
            const qsizetype after = nextSolid(t, i + 1);
            const bool call = after < t.size() && isSymbol(t[after], "(");
            const QString lower = tok.text.toLower();
            if (call && !qualified && (lower == u"date" || lower == u"now")) {
                // The desk's own clock, bound as a value: "Date()" -> ":vestara_date" ("$n").
                const qsizetype close = matchingClose(t, after);
                tok.text = QLatin1String(lower == u"date" ? ClockDate : ClockNow);
                if (server)
                    tok.text = numbered(tok.text, &result.parameters);
                t.remove(i + 1, close - i);
            } else if (call && !qualified && functionNames().contains(lower)) {
                tok.text = functionNames().value(lower);
            } else if (!call && !qualified && (lower == u"yes" || lower == u"true")) {
                tok.text = server ? QStringLiteral("TRUE") : QStringLiteral("1");
            } else if (!call && !qualified && (lower == u"no" || lower == u"false")) {
                tok.text = server ? QStringLiteral("FALSE") : QStringLiteral("0");
            }
        }
    }

    translateConcatenation(t);

    QString out;
    out.reserve(jet.size() + 32);
    // On the server a number or a date does not meet '' in COALESCE: the
    // side of an & is made text first.
    const QString open = server ? QStringLiteral("COALESCE(CAST(") : QStringLiteral("COALESCE(");
    const QString close = server ? QStringLiteral(" AS text),'')") : QStringLiteral(",'')");
    for (const Token &tok : t) {
        out += tok.before;
        for (int k = 0; k < tok.wrapOpen; ++k)
            out += open;
        out += tok.text;
        for (int k = 0; k < tok.wrapClose; ++k)
            out += close;
        out += tok.after;
    }
    result.sql = out;
    return result;
}

} // namespace

QString translate(const QString &jet) { return translateTo(jet, Target::SQLite).sql; }

Translation translate(const QString &jet, Target target) { return translateTo(jet, target); }

} // namespace JetSql

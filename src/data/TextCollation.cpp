#include "TextCollation.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

// How the order is computed. A text is read as a run of combining sequences
// (a character with the combining marks after it), each brought to lower case
// and decomposed (á is a + acute), so composed and decomposed text read the
// same. Sequences become collation elements: one primary weight (the letter,
// the digit, the punctuation mark) and one secondary weight (the marks that do
// not make a letter of their own: the acute of á, the stroke of ł). Texts
// compare by their primary weights first, then by the first differing
// secondary weight, then by their canonical characters.
//
// Primary weights are 32 bits: the upper half is the weight itself; the lower
// half is used only by the "escape" weights (characters ordered by their code),
// whose upper half is one of a few reserved values. In a sort key a weight is
// two bytes, or four for an escape, so numeric order and byte order agree.

namespace {

// ---- weights ---------------------------------------------------------------

constexpr quint32 major(quint16 value) { return quint32(value) << 16; }

constexpr quint16 BlankBase = 0x0200;    // tab .. carriage return, then spaces
constexpr quint16 SpaceWeight = 0x0210;  // space and every other blank
constexpr quint16 PunctBase = 0x0300;    // ASCII punctuation, 16 apart
constexpr quint16 SymbolEscape = 0x0800; // + (code >> 16); other punctuation and symbols
constexpr quint16 DigitBase = 0x1000;
constexpr quint16 LatinBase = 0x2000;
constexpr quint16 GreekBase = 0x5000;
constexpr quint16 CyrillicBase = 0x6000;
constexpr quint16 CyrillicRest = 0x6800; // Cyrillic beyond the basic letters, by code
constexpr quint16 OtherEscape = 0xF000;  // + (code >> 16); everything else

bool isEscape(quint16 m) { return (m & 0xFFE0) == SymbolEscape || (m & 0xFFE0) == OtherEscape; }

quint32 escape(quint16 base, char32_t c) { return major(quint16(base + (c >> 16))) | (c & 0xFFFF); }

// The Latin alphabet in Serbian order; ǆ, ǉ, ǌ stand for the letters dž, lj,
// nj however they are written.
constexpr char32_t LatinOrder[] = {
    u'a',   u'b',   u'c', 0x010D, 0x0107, u'd', 0x01C6, 0x0111, u'e', u'f',   u'g', u'h',
    u'i',   u'j',   u'k', u'l',   0x01C9, u'm', u'n',   0x01CC, u'o', u'p',   u'q', u'r',
    u's',   0x0161, u't', u'u',   u'v',   u'w', u'x',   u'y',   u'z', 0x017E,
    0x00FE, // thorn, after the alphabet
};

// Serbian Cyrillic, with the letters of the other Cyrillic alphabets where
// those alphabets put them (є after е, ѕ after з, і and й after и, щ .. я
// after ш); ґ is г with a mark.
constexpr char32_t CyrillicOrder[] = {
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0452, 0x0435, 0x0454, 0x0436, 0x0437, 0x0455, 0x0438, 0x0456, 0x0439,
    0x0458, 0x043A, 0x043B, 0x0459, 0x043C, 0x043D, 0x045A, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x045B, 0x0443,
    0x0444, 0x0445, 0x0446, 0x0447, 0x045F, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// ASCII punctuation and symbols in the order of the Unicode collation.
constexpr char AsciiPunctuation[] = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

// Rank in LatinOrder of the characters below U+0250, -1 for the others.
struct LatinRanks
{
    std::array<qint8, 0x250> rank;
    LatinRanks()
    {
        rank.fill(-1);
        for (size_t i = 0; i < std::size(LatinOrder); ++i)
            rank[LatinOrder[i]] = qint8(i);
    }
};

int latinRank(char32_t letter)
{
    static const LatinRanks ranks;
    return letter < 0x250 ? ranks.rank[letter] : -1;
}

quint32 latinWeight(char32_t letter) { return major(quint16(LatinBase + latinRank(letter) * 16)); }

struct AsciiTable
{
    std::array<quint16, 128> weight{}; // 0: passed over
    AsciiTable()
    {
        const char blanks[] = "\t\n\v\f\r";
        for (int i = 0; blanks[i]; ++i)
            weight[size_t(blanks[i])] = quint16(BlankBase + i + 1);
        weight[' '] = SpaceWeight;
        for (int i = 0; AsciiPunctuation[i]; ++i)
            weight[size_t(AsciiPunctuation[i])] = quint16(PunctBase + i * 16);
        for (int d = 0; d < 10; ++d)
            weight[size_t('0' + d)] = quint16(DigitBase + d * 16);
        for (char c = 'a'; c <= 'z'; ++c) {
            weight[size_t(c)] = quint16(LatinBase + latinRank(char32_t(c)) * 16);
            weight[size_t(c - 'a' + 'A')] = weight[size_t(c)];
        }
    }
};

const AsciiTable &ascii()
{
    static const AsciiTable table;
    return table;
}

quint16 punctWeight(char anchor, int step)
{
    return quint16(PunctBase + int(std::strchr(AsciiPunctuation, anchor) - AsciiPunctuation) * 16 + step);
}

// Punctuation outside ASCII that has an ASCII counterpart sorts right after it.
quint16 anchoredPunctuation(char32_t c)
{
    switch (c) {
    case 0x2010:
    case 0x2011: return punctWeight('-', 1); // hyphen, non-breaking hyphen
    case 0x2012: return punctWeight('-', 2); // figure dash
    case 0x2013: return punctWeight('-', 3); // en dash
    case 0x2014: return punctWeight('-', 4); // em dash
    case 0x2015: return punctWeight('-', 5); // horizontal bar
    case 0x2018: return punctWeight('\'', 1);
    case 0x2019: return punctWeight('\'', 2);
    case 0x201A: return punctWeight('\'', 3);
    case 0x201B: return punctWeight('\'', 4);
    case 0x2039: return punctWeight('\'', 5);
    case 0x203A: return punctWeight('\'', 6);
    case 0x201C: return punctWeight('"', 1);
    case 0x201D: return punctWeight('"', 2);
    case 0x201E: return punctWeight('"', 3);
    case 0x201F: return punctWeight('"', 4);
    case 0x00AB: return punctWeight('"', 5);
    case 0x00BB: return punctWeight('"', 6);
    case 0x00A1: return punctWeight('!', 1);
    case 0x00BF: return punctWeight('?', 1);
    case 0x2026: return punctWeight('.', 1); // ellipsis
    case 0x00B7: return punctWeight('.', 2); // middle dot
    default: return 0;
    }
}

// Secondary rank of a combining mark: the common marks in the order of the
// Unicode collation, the rest by code.
quint8 markRank(char32_t m)
{
    static constexpr char16_t common[] = {0x0301, 0x0300, 0x0306, 0x0302, 0x030C, 0x030A, 0x0308,
                                          0x030B, 0x0303, 0x0307, 0x0328, 0x0327, 0x0304, 0x0323};
    for (size_t i = 0; i < std::size(common); ++i)
        if (common[i] == m)
            return quint8(i + 1);
    if (m >= 0x0300 && m < 0x0370)
        return quint8(0x20 + (m - 0x0300));
    return quint8(0xA0 + (m & 0x3F));
}
constexpr quint8 StrokeRank = 0xF0; // ø, ł, ħ, ð and the like: their base letter with a mark

// ---- reading ---------------------------------------------------------------

// Bytes that are not UTF-8 read as code points of their own, never as ASCII.
constexpr char32_t BadByte = 0xDC00;

struct Utf16Reader
{
    const char16_t *p;
    const char16_t *end;
    bool atEnd() const { return p >= end; }
    bool nextIsAscii() const { return *p < 0x80; }
    char32_t next()
    {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

struct Utf8Reader
{
    const unsigned char *p;
    const unsigned char *end;
    bool atEnd() const { return p >= end; }
    bool nextIsAscii() const { return *p < 0x80; }
    char32_t next()
    {
        const unsigned char c = *p++;
        if (c < 0x80)
            return c;
        const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
        if (extra < 0 || end - p < extra)
            return BadByte + c;
        char32_t cp = c & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return BadByte + c;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += extra;
        return cp;
    }
};

// Canonical decompositions of the precomposed Latin, Greek and Cyrillic
// letters, taken once from Qt's Unicode data: base letter and marks.
struct Decomposition
{
    char32_t base = 0;
    char16_t marks[3] = {};
};

class DecompositionTable
{
public:
    DecompositionTable()
    {
        for (const auto &[from, to] : ranges)
            for (char32_t c = from; c < to; ++c)
                m_entries.push_back(decompose(c));
    }
    const Decomposition *find(char32_t c) const
    {
        size_t offset = 0;
        for (const auto &[from, to] : ranges) {
            if (c >= from && c < to) {
                const Decomposition &d = m_entries[offset + (c - from)];
                return d.base ? &d : nullptr;
            }
            offset += to - from;
        }
        return nullptr;
    }

private:
    static constexpr std::pair<char32_t, char32_t> ranges[] = {{0x00C0, 0x0500}, {0x1E00, 0x2000}};

    static Decomposition decompose(char32_t c)
    {
        Decomposition d;
        if (QChar::decompositionTag(c) != QChar::Canonical)
            return d;
        const QList<uint> cps = QChar::decomposition(c).toUcs4();
        if (cps.isEmpty())
            return d;
        d = decompose(cps[0]);
        int count = 0;
        while (count < 3 && d.marks[count])
            ++count;
        if (!d.base)
            d.base = cps[0];
        for (qsizetype i = 1; i < cps.size() && count < 3; ++i)
            d.marks[count++] = char16_t(cps[i]);
        return d;
    }

    std::vector<Decomposition> m_entries;
};

const Decomposition *decompositionOf(char32_t c)
{
    if (c < 0x00C0)
        return nullptr;
    static const DecompositionTable table;
    return table.find(c);
}

bool isMark(char32_t c) { return c >= 0x0300 && QChar::combiningClass(c) != 0; }

char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// One combining sequence, lower case and decomposed, marks in canonical order.
// A mark with no character before it has base 0.
struct Sequence
{
    static constexpr int MaxMarks = 8; // marks beyond these are dropped
    char32_t base = 0;
    int markCount = 0;
    char32_t marks[MaxMarks];

    void addMark(char32_t m)
    {
        if (markCount < MaxMarks)
            marks[markCount++] = m;
    }
    bool hasMark(char32_t m) const { return std::find(marks, marks + markCount, m) != marks + markCount; }
    void removeMark(char32_t m)
    {
        char32_t *end = std::remove(marks, marks + markCount, m);
        markCount = int(end - marks);
    }
};

template <typename Reader>
class Sequences
{
public:
    explicit Sequences(Reader r) : m_r(r) {}

    Reader &reader() { return m_r; }

    bool next(Sequence &s)
    {
        if (m_r.atEnd())
            return false;
        s.markCount = 0;
        const char32_t c = fold(m_r.next());
        if (isMark(c)) {
            s.base = 0;
            s.addMark(c);
        } else if (const Decomposition *d = decompositionOf(c)) {
            s.base = QChar::toCaseFolded(d->base);
            for (char16_t m : d->marks)
                if (m)
                    s.addMark(m);
        } else {
            s.base = c;
        }
        while (!m_r.atEnd() && !m_r.nextIsAscii()) {
            Reader ahead = m_r;
            const char32_t m = ahead.next();
            if (!isMark(m))
                break;
            m_r = ahead;
            s.addMark(QChar::toCaseFolded(m));
        }
        // Canonical order: by combining class, otherwise as written.
        if (s.markCount > 1)
            std::stable_sort(s.marks, s.marks + s.markCount, [](char32_t x, char32_t y) {
                return QChar::combiningClass(x) < QChar::combiningClass(y);
            });
        return true;
    }

private:
    Reader m_r;
};

// The canonical characters of a text, one by one: the last tie-break.
template <typename Reader>
class CodePoints
{
public:
    explicit CodePoints(Reader r) : m_seqs(r) {}
    bool next(char32_t &c)
    {
        while (m_at >= m_count) {
            if (!m_seqs.next(m_seq))
                return false;
            m_at = m_seq.base ? -1 : 0;
            m_count = m_seq.markCount;
        }
        c = m_at < 0 ? m_seq.base : m_seq.marks[m_at];
        ++m_at;
        return true;
    }

private:
    Sequences<Reader> m_seqs;
    Sequence m_seq;
    int m_at = 0;
    int m_count = 0;
};

// ---- letters as typed without their marks ----------------------------------

// Serbian Cyrillic in the Latin letters of a keyboard without Serbian letters,
// from а (U+0430) to џ (U+045F); 0 where a letter has no such spelling.
constexpr const char *CyrillicLatin[] = {
    "a",     "b",     "v",     "g",     "d",     "e",     "z",     "z",
    "i",     "i",     "k",     "l",     "m",     "n",     "o",     "p", // а .. п
    "r",     "s",     "t",     "u",     "f",     "h",     "c",     "c",
    "s",     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // р .. я
    nullptr, "e",     "dj",    nullptr, nullptr, nullptr, "i",     "i",
    "j",     "lj",    "nj",    "c",     nullptr, nullptr, nullptr, "dz", // ѐ .. џ
};

// A combining sequence as people type it on a keyboard without Serbian
// letters: a letter loses its marks (č, ć are c; š is s; ž is z; á is a), đ
// is d followed by j, the one-character digraphs ǆ ǉ ǌ are two letters,
// Serbian Cyrillic is spelled in those Latin letters. Other characters keep
// their marks. `second` gets the second letter of a pair (0 when none).
// False when nothing is left (marks with no character before them).
bool foldSequence(Sequence &s, char32_t &second)
{
    second = 0;
    const char32_t c = s.base;
    if (c < 0x80) {
        if (s.markCount && ((c >= 'a' && c <= 'z') || c == 0))
            s.markCount = 0;
        return c != 0;
    }
    auto pair = [&](char32_t first, char32_t next) {
        s.base = first;
        second = next;
        s.markCount = 0;
        return true;
    };
    switch (c) {
    case 0x0111: return pair(u'd', u'j'); // đ
    case 0x01C6: return pair(u'd', u'z'); // ǆ
    case 0x01C9: return pair(u'l', u'j'); // ǉ
    case 0x01CC: return pair(u'n', u'j'); // ǌ
    case 0x00DF: return pair(u's', u's'); // ß
    case 0x00E6: return pair(u'a', u'e'); // æ
    case 0x0153: return pair(u'o', u'e'); // œ
    case 0x00F8: return pair(u'o', 0);    // ø
    case 0x0142: return pair(u'l', 0);    // ł
    case 0x0131: return pair(u'i', 0);    // dotless i
    default: break;
    }
    if (c >= 0x0430 && c < 0x0460) {
        if (const char *latin = CyrillicLatin[c - 0x0430])
            return pair(char32_t(latin[0]), char32_t(latin[1]));
    }
    if (QChar::isLetter(c))
        s.markCount = 0;
    return true;
}

// The sequences of a text folded one by one; a letter that folds to two
// letters gives two sequences.
template <typename Reader>
class FoldedSequences
{
public:
    explicit FoldedSequences(Reader r) : m_seqs(r) {}

    bool next(Sequence &s)
    {
        if (m_second) {
            s.base = m_second;
            s.markCount = 0;
            m_second = 0;
            return true;
        }
        while (m_seqs.next(s))
            if (foldSequence(s, m_second))
                return true;
        return false;
    }

private:
    Sequences<Reader> m_seqs;
    char32_t m_second = 0;
};

struct Element
{
    quint32 primary;
    quint16 secondary;
};

enum class Kind { Passed, Blank, Other };

// Primary weight of a character that takes no part in letters.
quint32 plainWeight(char32_t c)
{
    if (c < 0x80)
        return major(ascii().weight[c]);
    if (const quint16 w = anchoredPunctuation(c))
        return major(w);
    if (c == 0x0085) // next line: a blank like line feed
        return major(BlankBase + 6);
    if (c >= BadByte && c < BadByte + 0x100)
        return escape(OtherEscape, c);
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format: return 0;
    case QChar::Separator_Space: return major(SpaceWeight);
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return major(BlankBase + 7);
    case QChar::Number_DecimalDigit: return major(quint16(DigitBase + QChar::digitValue(c) * 16));
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other: return escape(SymbolEscape, c);
    default: break;
    }
    if (c >= 0x0370 && c < 0x0400)
        return major(quint16(GreekBase + (c - 0x0370)));
    if (c >= 0x0430 && c < 0x0460) {
        const auto *at = std::find(std::begin(CyrillicOrder), std::end(CyrillicOrder), c);
        if (at != std::end(CyrillicOrder))
            return major(quint16(CyrillicBase + (at - std::begin(CyrillicOrder)) * 16));
    }
    if (c >= 0x0400 && c < 0x0530)
        return major(quint16(CyrillicRest + (c - 0x0400)));
    return escape(OtherEscape, c);
}

// Collation elements of a text.
template <typename Reader>
class Elements
{
public:
    explicit Elements(Reader r) : m_seqs(r) {}

    bool next(Element &e)
    {
        if (m_pending) {
            e = {m_pending, 0};
            m_pending = 0;
            return true;
        }
        for (;;) {
            if (!take(m_cur))
                return false;
            if (m_cur.base == 0)
                continue; // marks with nothing to mark
            if (element(e))
                return true;
        }
    }

private:
    bool take(Sequence &s)
    {
        if (m_haveAhead) {
            s = m_ahead;
            m_haveAhead = false;
            return true;
        }
        return m_seqs.next(s);
    }
    const Sequence *peek()
    {
        if (!m_haveAhead)
            m_haveAhead = m_seqs.next(m_ahead);
        return m_haveAhead ? &m_ahead : nullptr;
    }

    static quint16 secondaryOf(const Sequence &s, quint8 first = 0)
    {
        quint8 ranks[2] = {first, 0};
        int n = first ? 1 : 0;
        for (int i = 0; i < s.markCount && n < 2; ++i)
            ranks[n++] = markRank(s.marks[i]);
        return quint16(ranks[0] << 8 | ranks[1]);
    }

    bool element(Element &e)
    {
        Sequence &s = m_cur;
        char32_t letter = s.base;

        // Letters made of a base letter and a mark.
        if ((letter == u'c' || letter == u's' || letter == u'z') && s.hasMark(0x030C)) {
            s.removeMark(0x030C);
            letter = letter == u'c' ? 0x010D : letter == u's' ? 0x0161 : 0x017E;
        } else if (letter == u'c' && s.hasMark(0x0301)) {
            s.removeMark(0x0301);
            letter = 0x0107;
        } else if (letter == 0x0438 && s.hasMark(0x0306)) { // и + breve is й
            s.removeMark(0x0306);
            letter = 0x0439;
        }

        // The two-character letters lj, nj and dž.
        if ((letter == u'l' || letter == u'n') && s.markCount == 0) {
            if (const Sequence *n = peek(); n && n->base == u'j') {
                take(s);
                letter = letter == u'l' ? 0x01C9 : 0x01CC;
            }
        } else if (letter == u'd' && s.markCount == 0) {
            if (const Sequence *n = peek(); n && n->base == u'z' && n->hasMark(0x030C)) {
                take(s);
                s.removeMark(0x030C);
                letter = 0x01C6;
            }
        }
        switch (letter) {
        case 0x01C4:
        case 0x01C5: letter = 0x01C6; break; // Ǆ ǅ as one character
        case 0x01C7:
        case 0x01C8: letter = 0x01C9; break;
        case 0x01CA:
        case 0x01CB: letter = 0x01CC; break;
        default: break;
        }

        if (letter < 0x80) {
            const quint16 w = ascii().weight[letter];
            if (!w)
                return false;
            e = {major(w), secondaryOf(s)};
            return true;
        }
        if (letter < 0x0250 || letter == 0x1E9E) {
            if (latinRank(letter) >= 0) {
                e = {latinWeight(letter), secondaryOf(s)};
                return true;
            }
            // Letters without a decomposition: a base letter with a mark, or two letters.
            char32_t base = 0, second = 0;
            switch (letter) {
            case 0x00DF:
                base = u's';
                second = u's';
                break; // ß
            case 0x00E6:
                base = u'a';
                second = u'e';
                break; // æ
            case 0x0153:
                base = u'o';
                second = u'e';
                break; // œ
            case 0x0133:
                base = u'i';
                second = u'j';
                break;                       // ĳ
            case 0x00F8: base = u'o'; break; // ø
            case 0x0142:
            case 0x0140: base = u'l'; break; // ł, ŀ
            case 0x0127: base = u'h'; break; // ħ
            case 0x00F0: base = u'd'; break; // ð
            case 0x0131: base = u'i'; break; // dotless i
            case 0x017F: base = u's'; break; // long s
            case 0x014B: base = u'n'; break; // eng
            case 0x0138: base = u'k'; break; // kra
            case 0x0167: base = u't'; break; // t with stroke
            case 0x0192: base = u'f'; break; // f with hook
            case 0x0180: base = u'b'; break; // b with stroke
            case 0x0268: base = u'i'; break; // i with stroke
            default: break;
            }
            if (second) {
                e = {latinWeight(base), secondaryOf(s)};
                m_pending = latinWeight(second);
                return true;
            }
            if (base) {
                e = {latinWeight(base), secondaryOf(s, StrokeRank)};
                return true;
            }
        }
        if (letter == 0x0491) { // ґ
            e = {plainWeight(0x0433), secondaryOf(s, StrokeRank)};
            return true;
        }
        const quint32 w = plainWeight(letter);
        if (!w)
            return false;
        e = {w, secondaryOf(s)};
        return true;
    }

    Sequences<Reader> m_seqs;
    Sequence m_cur;
    Sequence m_ahead;
    bool m_haveAhead = false;
    quint32 m_pending = 0;
};

template <typename Reader>
int compareCodePoints(Reader a, Reader b)
{
    CodePoints<Reader> ca(a), cb(b);
    for (;;) {
        char32_t x = 0, y = 0;
        const bool hx = ca.next(x), hy = cb.next(y);
        if (!hx || !hy)
            return hx == hy ? 0 : hx ? 1 : -1;
        if (x != y)
            return x < y ? -1 : 1;
    }
}

template <typename Reader>
int compareFull(Reader a, Reader b)
{
    Elements<Reader> ea(a), eb(b);
    int secondary = 0;
    for (;;) {
        Element x, y;
        const bool hx = ea.next(x), hy = eb.next(y);
        if (!hx || !hy) {
            if (hx != hy)
                return hx ? 1 : -1;
            break;
        }
        if (x.primary != y.primary)
            return x.primary < y.primary ? -1 : 1;
        if (!secondary && x.secondary != y.secondary)
            secondary = x.secondary < y.secondary ? -1 : 1;
    }
    return secondary ? secondary : compareCodePoints(a, b);
}

bool startsDigraph(unsigned u) { return u == 'l' || u == 'L' || u == 'n' || u == 'N' || u == 'd' || u == 'D'; }

// Where both texts begin a new element, at or before `i` within their common
// start: an ASCII unit that does not follow a possible first letter of lj,
// nj or dž (marks and the second letters attach to what is before them).
template <typename Unit>
qsizetype restartPoint(const Unit *a, qsizetype i)
{
    qsizetype p = i;
    while (p > 0 && !(a[p] < 0x80 && !startsDigraph(a[p - 1])))
        --p;
    return p;
}

// Common starts are passed unit by unit (ASCII letters in either case), and
// two different ASCII characters decide at once; the full comparison starts
// where that cannot decide, from a point where both texts begin an element.
template <typename Unit, typename Reader>
int compareUnits(const Unit *a, qsizetype la, const Unit *b, qsizetype lb)
{
    const auto &weight = ascii().weight;
    const qsizetype n = std::min(la, lb);
    qsizetype i = 0;
    for (; i < n; ++i) {
        const unsigned ua = a[i], ub = b[i];
        if (ua == ub)
            continue;
        if ((ua | ub) >= 0x80)
            break;
        const quint16 wa = weight[ua], wb = weight[ub];
        if (wa == wb && wa != 0)
            continue; // the same letter in another case
        if (wa == 0 || wb == 0 || (i > 0 && startsDigraph(a[i - 1])))
            break;
        return wa < wb ? -1 : 1;
    }
    if (i == n) {
        if (la == lb)
            return 0;
        // A text before any longer one it begins, when what follows can only
        // extend its last ASCII character (a mark, the j of lj, more text).
        if (n == 0 || a[n - 1] < 0x80)
            return la < lb ? -1 : 1;
    }
    const qsizetype p = i > 0 ? restartPoint(a, i - 1) : 0;
    return compareFull(Reader{a + p, a + la}, Reader{b + p, b + lb});
}

// ---- keys -------------------------------------------------------------------

// Collects a key in a small buffer and hands it to the output in pieces.
class KeyWriter
{
public:
    explicit KeyWriter(QByteArray &out) : m_out(out) {}
    ~KeyWriter() { flush(); }
    void put(char c)
    {
        if (m_size == sizeof m_buffer)
            flush();
        m_buffer[m_size++] = c;
    }
    void put16(quint16 v)
    {
        put(char(v >> 8));
        put(char(v & 0xFF));
    }
    void putUtf8(char32_t c)
    {
        if (c < 0x80) {
            put(char(c));
        } else if (c < 0x800) {
            put(char(0xC0 | (c >> 6)));
            put(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            put(char(0xE0 | (c >> 12)));
            put(char(0x80 | ((c >> 6) & 0x3F)));
            put(char(0x80 | (c & 0x3F)));
        } else {
            put(char(0xF0 | (c >> 18)));
            put(char(0x80 | ((c >> 12) & 0x3F)));
            put(char(0x80 | ((c >> 6) & 0x3F)));
            put(char(0x80 | (c & 0x3F)));
        }
    }

private:
    void flush()
    {
        m_out.append(m_buffer, m_size);
        m_size = 0;
    }
    QByteArray &m_out;
    char m_buffer[256];
    qsizetype m_size = 0;
};

// Primary weights; a separator below every weight; the secondary weights that
// are not zero as (inverted element index, weight), ended by two zero bytes;
// the canonical characters in UTF-8, whose byte order is their code order.
template <typename Reader>
void appendKey(Reader r, QByteArray &out)
{
    KeyWriter key(out);
    // The secondary weights are kept on the way when there are few of them,
    // otherwise read again.
    struct Secondary
    {
        quint16 invertedIndex, weight;
    };
    Secondary secondaries[32];
    int secondaryCount = 0;
    {
        Elements<Reader> elements(r);
        quint16 index = 0;
        for (Element e; elements.next(e); index = index < 0xFFFE ? index + 1 : index) {
            const quint16 m = quint16(e.primary >> 16);
            key.put16(m);
            if (isEscape(m))
                key.put16(quint16(e.primary & 0xFFFF));
            if (e.secondary && secondaryCount <= int(std::size(secondaries))) {
                if (secondaryCount < int(std::size(secondaries)))
                    secondaries[secondaryCount] = {quint16(0xFFFF - index), e.secondary};
                ++secondaryCount;
            }
        }
        key.put('\0');
    }
    if (secondaryCount <= int(std::size(secondaries))) {
        for (int i = 0; i < secondaryCount; ++i) {
            key.put16(secondaries[i].invertedIndex);
            key.put16(secondaries[i].weight);
        }
    } else {
        Elements<Reader> elements(r);
        quint16 index = 0;
        for (Element e; elements.next(e); index = index < 0xFFFE ? index + 1 : index) {
            if (e.secondary) {
                key.put16(quint16(0xFFFF - index));
                key.put16(e.secondary);
            }
        }
    }
    key.put16(0);
    CodePoints<Reader> points(r);
    for (char32_t c; points.next(c);)
        key.putUtf8(c);
}

// Like works on whole combining sequences, packed in 64 bits: the base and up
// to two marks exactly; further marks are folded in.
quint64 token(const Sequence &s)
{
    quint64 t = s.base;
    for (int i = 0; i < s.markCount; ++i)
        t = i < 2 ? t | (quint64(s.marks[i]) << (21 * (i + 1))) : (t * 0x100000001B3ull) ^ s.marks[i];
    return t;
}

Utf16Reader readerOf(QStringView s)
{
    const auto *p = reinterpret_cast<const char16_t *>(s.utf16());
    return {p, p + s.size()};
}

} // namespace

namespace TextCollation {

int compare(QStringView a, QStringView b)
{
    return compareUnits<char16_t, Utf16Reader>(reinterpret_cast<const char16_t *>(a.utf16()), a.size(),
                                               reinterpret_cast<const char16_t *>(b.utf16()), b.size());
}

int compareUtf8(const char *a, qsizetype aLength, const char *b, qsizetype bLength)
{
    return compareUnits<unsigned char, Utf8Reader>(reinterpret_cast<const unsigned char *>(a), aLength,
                                                   reinterpret_cast<const unsigned char *>(b), bLength);
}

QByteArray sortKey(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 3 + 4);
    appendKey(readerOf(text), out);
    return out;
}

void appendSortKeyUtf8(QByteArrayView utf8, QByteArray &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    appendKey(Utf8Reader{p, p + utf8.size()}, out);
}

bool like(QStringView pattern, QStringView text, char32_t escape) { return LikePattern(pattern, escape).matches(text); }

} // namespace TextCollation

namespace {

// foldSequence's answers for the letters of the Latin supplements standing
// alone, taken once: names are full of č, ć, š, ž and đ.
struct LatinFolds
{
    static constexpr char32_t First = 0x00C0;
    static constexpr char32_t End = 0x0180;
    static constexpr quint8 Unfit = 0xFF; // not two plain units: folded the long way
    struct Entry
    {
        char16_t units[2];
        quint8 size;
    };
    std::array<Entry, End - First> entry{};
    LatinFolds()
    {
        for (char32_t c = First; c < End; ++c) {
            const char16_t text[] = {char16_t(c)};
            FoldedSequences<Utf16Reader> seqs(Utf16Reader{text, text + 1});
            Entry &e = entry[c - First];
            for (Sequence s; seqs.next(s);) {
                if (s.markCount || s.base >= 0x10000 || e.size == 2) {
                    e.size = Unfit;
                    break;
                }
                e.units[e.size++] = char16_t(s.base);
            }
        }
    }
};

const LatinFolds &latinFolds()
{
    static const LatinFolds table;
    return table;
}

// Writes into a buffer sized for the longest result (`maxUnits`) and trims
// it: a check folds tens of thousands of names. An ASCII character that no
// mark follows is lower-cased at once, which is what foldSequence does with it.
template <typename Reader>
void appendFoldedText(Reader reader, qsizetype maxUnits, QString &out)
{
    const qsizetype start = out.size();
    out.resize(start + maxUnits);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *w = begin;
    const auto put = [&w](char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            *w++ = QChar::highSurrogate(c);
            *w++ = QChar::lowSurrogate(c);
        } else {
            *w++ = char16_t(c);
        }
    };
    Sequences<Reader> seqs(reader);
    for (Reader &r = seqs.reader(); !r.atEnd();) {
        if (r.nextIsAscii() && (r.p + 1 == r.end || r.p[1] < 0x80)) {
            const char16_t c = *r.p++;
            if (c)
                *w++ = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            continue;
        }
        // A letter of the Latin supplements (č, ć, š, ž, đ, á ...) that no mark follows.
        Reader ahead = r;
        if (const char32_t c = ahead.next(); c >= LatinFolds::First && c < LatinFolds::End) {
            Reader after = ahead;
            const LatinFolds::Entry &e = latinFolds().entry[c - LatinFolds::First];
            if (e.size != LatinFolds::Unfit && (after.atEnd() || after.nextIsAscii() || after.next() < 0x0300)) {
                for (int i = 0; i < e.size; ++i)
                    *w++ = e.units[i];
                r = ahead;
                continue;
            }
        }
        Sequence s;
        char32_t second = 0;
        if (!seqs.next(s) || !foldSequence(s, second))
            continue;
        put(s.base);
        if (second)
            put(second);
        for (int i = 0; i < s.markCount; ++i)
            put(s.marks[i]);
    }
    out.resize(start + (w - begin));
}

} // namespace

namespace TextCollation {

QString fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    appendFolded(text, out);
    return out;
}

// A UTF-16 unit folds to at most two (đ is "dj"), a UTF-8 byte to at most one.
void appendFolded(QStringView text, QString &out) { appendFoldedText(readerOf(text), 2 * text.size(), out); }

void appendFoldedUtf8(QByteArrayView utf8, QString &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    appendFoldedText(Utf8Reader{p, p + utf8.size()}, utf8.size(), out);
}

LikePattern::LikePattern(QStringView pattern, char32_t escape, Marks marks) : m_marks(marks)
{
    if (marks == Marks::Ignored)
        build(FoldedSequences<Utf16Reader>(readerOf(pattern)), escape);
    else
        build(Sequences<Utf16Reader>(readerOf(pattern)), escape);
}

template <typename Seqs>
void LikePattern::build(Seqs seqs, char32_t escape)
{
    char32_t escapeFolded = escape ? QChar::toCaseFolded(escape) : 0;
    if (escape && m_marks == Marks::Ignored) {
        const QString e = fold(QStringView(QChar::fromUcs4(escape)));
        escapeFolded = e.isEmpty() ? 0 : e.at(0).unicode();
    }
    Sequence s;
    while (seqs.next(s)) {
        if (escapeFolded && s.base == escapeFolded && s.markCount == 0) {
            if (!seqs.next(s))
                break;
            m_items.push_back({token(s), Literal});
            continue;
        }
        const Kind kind = s.markCount ? Literal : s.base == u'%' ? AnyRun : s.base == u'_' ? AnyOne : Literal;
        if (kind == AnyRun && !m_items.empty() && m_items.back().kind == AnyRun)
            continue; // "%%" matches what "%" matches
        m_items.push_back({token(s), kind});
    }
    m_items.shrink_to_fit();
}

bool LikePattern::matches(QStringView text) const
{
    return m_marks == Marks::Ignored ? matchText(FoldedSequences<Utf16Reader>(readerOf(text)))
                                     : matchText(Sequences<Utf16Reader>(readerOf(text)));
}

bool LikePattern::matchesUtf8(QByteArrayView text) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const Utf8Reader reader{p, p + text.size()};
    return m_marks == Marks::Ignored ? matchText(FoldedSequences<Utf8Reader>(reader))
                                     : matchText(Sequences<Utf8Reader>(reader));
}

template <typename Seqs>
bool LikePattern::matchText(Seqs seqs) const
{
    // The text's sequences are read as the match needs them; a backtrack
    // to the last '%' goes back in what was read.
    thread_local std::vector<quint64> txt;
    txt.clear();
    auto textAt = [&](size_t t) {
        Sequence s;
        while (txt.size() <= t && seqs.next(s))
            txt.push_back(token(s));
        return t < txt.size();
    };

    // Greedy match with one backtrack point for the last '%'.
    const std::vector<Item> &pat = m_items;
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (textAt(t)) {
        if (p < pat.size() && pat[p].kind == AnyRun) {
            starP = p++;
            starT = t;
            if (p == pat.size())
                return true; // a trailing '%' takes the rest
        } else if (p < pat.size() && (pat[p].kind == AnyOne || pat[p].token == txt[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p].kind == AnyRun)
        ++p;
    return p == pat.size();
}

} // namespace TextCollation

#include "TextCollation.h"

#include <QChar>
#include <string>
#include <vector>

namespace {

// Sort key of one code point. ASCII digits, blanks and punctuation come
// first, then the Latin alphabet in Serbian order, then everything else.
quint32 sortKey(char32_t c)
{
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c >= 'a' && c <= 'z')
            return 0x100000 + (c - 'a') * 4;
        return c;
    }
    const char32_t f = QChar::toCaseFolded(c);
    switch (f) {
    case 0x010D: return 0x100000 + ('c' - 'a') * 4 + 1; // c-caron
    case 0x0107: return 0x100000 + ('c' - 'a') * 4 + 2; // c-acute
    case 0x0111: return 0x100000 + ('d' - 'a') * 4 + 2; // d-stroke (after the digraph's d)
    case 0x0161: return 0x100000 + ('s' - 'a') * 4 + 1; // s-caron
    case 0x017E: return 0x100000 + ('z' - 'a') * 4 + 1; // z-caron
    default: return 0x200000 + f;
    }
}

struct Utf16Reader
{
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    char32_t next()
    {
        const QChar c = s[i++];
        if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
            return QChar::surrogateToUcs4(c, s[i++]);
        return c.unicode();
    }
};

struct Utf8Reader
{
    const unsigned char *p;
    const unsigned char *end;
    bool atEnd() const { return p >= end; }
    char32_t next()
    {
        const unsigned char c = *p++;
        if (c < 0x80)
            return c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = c & (0x3F >> extra);
        while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
            cp = (cp << 6) | (*p++ & 0x3F);
        return cp;
    }
};

template <typename Reader>
int compareWith(Reader a, Reader b)
{
    while (!a.atEnd() && !b.atEnd()) {
        const quint32 ka = sortKey(a.next());
        const quint32 kb = sortKey(b.next());
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.atEnd() && b.atEnd())
        return 0;
    return a.atEnd() ? -1 : 1;
}

std::vector<quint32> keys(QStringView s)
{
    std::vector<quint32> out;
    out.reserve(s.size());
    Utf16Reader r{s};
    while (!r.atEnd())
        out.push_back(sortKey(r.next()));
    return out;
}

} // namespace

namespace TextCollation {

int compare(QStringView a, QStringView b)
{
    return compareWith(Utf16Reader{a}, Utf16Reader{b});
}

int compareUtf8(const char *a, int aLength, const char *b, int bLength)
{
    auto *pa = reinterpret_cast<const unsigned char *>(a);
    auto *pb = reinterpret_cast<const unsigned char *>(b);
    return compareWith(Utf8Reader{pa, pa + aLength}, Utf8Reader{pb, pb + bLength});
}

bool like(QStringView pattern, QStringView text, char32_t escape)
{
    // Pattern as (key, kind) where kind 0 = literal, 1 = '%', 2 = '_'.
    std::vector<std::pair<quint32, int>> pat;
    Utf16Reader r{pattern};
    while (!r.atEnd()) {
        char32_t c = r.next();
        if (escape && c == escape && !r.atEnd()) {
            pat.push_back({sortKey(r.next()), 0});
            continue;
        }
        pat.push_back({sortKey(c), c == '%' ? 1 : c == '_' ? 2 : 0});
    }
    const std::vector<quint32> txt = keys(text);

    // Classic greedy match with one backtrack point for the last '%'.
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (t < txt.size()) {
        if (p < pat.size() && pat[p].second == 1) {
            starP = p++;
            starT = t;
        } else if (p < pat.size() && (pat[p].second == 2 || pat[p].first == txt[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p].second == 1)
        ++p;
    return p == pat.size();
}

} // namespace TextCollation

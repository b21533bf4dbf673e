#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

// Text order and equality as a Serbian reader expects them, the program's own
// (no collation library at run time). The database's NOCASE comparison, its
// Like and the lists' column sort all use this one order.
//
// - Letters follow the Serbian Latin alphabet a b c č ć d dž đ e f g h i j k
//   l lj m n nj o p r s š t u v z ž (q w x y in their Latin places); lj, nj
//   and dž are letters of their own, written as two characters or as one.
// - Letter case is ignored for every letter.
// - Text is compared in its composed form: S followed by a combining caron
//   is Š, in order and in equality.
// - Foreign letters with a mark (á, ó, ü, ñ, ø, ł) sort beside their base
//   letter: equal to it at first, the mark deciding only between texts that
//   are otherwise the same (Toth < Tóth < Tužba).
// - Before the letters come blanks (the non-breaking space is a blank), then
//   punctuation (curly quotes beside the straight ones, dashes beside the
//   hyphen), other symbols, then digits. Control and format characters (the
//   soft hyphen) are passed over.
// - Cyrillic follows Latin, in Serbian Cyrillic order (а б в г д ђ е ж з и
//   ј к л љ м н њ о п р с т ћ у ф х ц ч џ ш), other Cyrillic letters in
//   their places among them; other scripts by character code after that.
// - Ties: two texts compare equal only when they are the same apart from
//   letter case and composition. Texts that differ only in blanks of another
//   kind or in passed-over characters are ordered by their characters, so
//   the order is total.
namespace TextCollation {

int compare(QStringView a, QStringView b);
int compareUtf8(const char *a, qsizetype aLength, const char *b, qsizetype bLength);

// A key whose byte order (memcmp, shorter first on a common prefix) is the
// order of compare(); two keys are equal exactly when compare() gives 0.
QByteArray sortKey(QStringView text);
// Appends the key of UTF-8 text to `out`.
void appendSortKeyUtf8(QByteArrayView utf8, QByteArray &out);

// A text as people type it on a keyboard without Serbian letters, the one
// folding that the search fields' Like and the matching of names share:
// lower case; a letter without its marks (c = č = ć, s = š, z = ž, a = á);
// đ as "dj", so that a typed "dj" and a stored đ read the same, and a stored
// "dj" stays "dj"; the one-character digraphs ǆ ǉ ǌ as two letters (lj
// stays l + j, so Ljubić never reads as Lukić); Serbian Cyrillic in those
// Latin letters (ђ "dj", љ "lj", ћ "c"). Other characters stay as they are.
QString fold(QStringView text);
// The same, appended to `out` (which keeps its buffer from text to text).
void appendFolded(QStringView text, QString &out);
void appendFoldedUtf8(QByteArrayView utf8, QString &out);

// Like with `%` (any run of characters) and `_` (one character), ignoring
// case and composition as compare() does, and by default the marks of
// letters as fold() does: "cosic" and "ćosić" both find Ćosić; `_` stands
// for one character of the folded text (đ reads as two, "dj"). With
// Marks::Matched the marks count (only Ćosić finds Ćosić); a character with
// its combining marks counts as one. `escape`, when not 0, makes the next
// character literal.
enum class Marks : quint8 { Ignored, Matched };
bool like(QStringView pattern, QStringView text, char32_t escape = 0);

// A Like pattern read once, matched against many texts (a statement's rows).
// A run of `%` in a row counts as one.
class LikePattern
{
public:
    explicit LikePattern(QStringView pattern, char32_t escape = 0, Marks marks = Marks::Ignored);
    bool matches(QStringView text) const;
    bool matchesUtf8(QByteArrayView text) const;

private:
    enum Kind : quint8 { Literal, AnyRun, AnyOne };
    struct Item
    {
        quint64 token;
        Kind kind;
    };
    template <typename Seqs>
    void build(Seqs seqs, char32_t escape);
    template <typename Seqs>
    bool matchText(Seqs seqs) const;

    std::vector<Item> m_items;
    Marks m_marks;
};

} // namespace TextCollation

/*
 * Turns a name into a sorted set of 64-bit word hashes, each once, and compares two such sets.
 * Text is folded by TextCollation into a per-thread buffer. addWords then splits it into words,
 * drops legal forms of up to four characters, and hashes each word with dj read as d. compare
 * gives Same for equal sets and Possible when one set contains the other.
 */
#include "NameMatch.h"

#include "TextCollation.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>

namespace NameMatch {

namespace {

constexpr quint64 HashStart = 0xcbf29ce484222325ull;

// Each UTF-16 unit is xored in, then multiplied; isLegalForm matches words by these hashes, so
// both sides must hash the same way.
quint64 hashStep(quint64 h, char16_t c) { return (h ^ c) * 0x100000001b3ull; }

quint64 hashOf(const char *word)
{
    quint64 h = HashStart;
    for (; *word; ++word)
        h = hashStep(h, char16_t(*word));
    return h;
}

// The legal forms as words of the key (dots dropped).
bool isLegalForm(quint64 word)
{
    // Hashed once on first use; the list must keep as many names as the array's size of 14.
    static const std::array<quint64, 14> forms = [] {
        const char *names[] = {"doo", "ad",  "od",  "kd",  "dd",  "jp",  "jkp",
                               "pr",  "szr", "str", "ltd", "llc", "inc", "gmbh"};
        std::array<quint64, 14> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = hashOf(names[i]);
        return out;
    }();
    return std::find(forms.begin(), forms.end(), word) != forms.end();
}

// A buffer per thread: a check folds tens of thousands of names.
QString &foldBuffer()
{
    thread_local QString buffer;
    // Emptied on each call, so a caller must finish with the text before the next key is made on
    // the same thread.
    buffer.resize(0);
    return buffer;
}

} // namespace

NameKey::NameKey(QStringView name)
{
    QString &folded = foldBuffer();
    TextCollation::appendFolded(name, folded);
    addWords(folded);
}

NameKey NameKey::fromUtf8(std::initializer_list<QByteArrayView> parts)
{
    NameKey key;
    QString &folded = foldBuffer();
    for (QByteArrayView part : parts) {
        TextCollation::appendFoldedUtf8(part, folded);
        // The space keeps the last word of one part from joining the first word of the next, so
        // "Ana" and "Petrović" stay two words.
        folded.append(u' ');
    }
    key.addWords(folded);
    return key;
}

void NameKey::addWords(QStringView folded)
{
    // What an ASCII character is to a name: part of a word, dropped inside
    // one (dots, apostrophes), or between words.
    enum Role : quint8 { Between, Word, Dropped };
    // Every ASCII unit not set here stays 0, which is Between, so spaces and hyphens end a word.
    static const std::array<quint8, 128> ascii = [] {
        std::array<quint8, 128> roles{};
        for (char16_t c = u'a'; c <= u'z'; ++c)
            roles[c] = Word;
        for (char16_t c = u'0'; c <= u'9'; ++c)
            roles[c] = Word;
        roles[u'.'] = roles[u'\''] = roles[u'`'] = Dropped;
        return roles;
    }();
    // A word's hash is taken with every "dj" read as "d", so that a d typed
    // for đ reads the same.
    quint64 h = HashStart;
    int length = 0;
    char16_t last = 0;
    const auto endWord = [&] {
        // A word is checked against the legal forms only when at most four characters long after
        // dots are dropped: "d.o.o." counts 3, so it can be left out.
        if (length && !(length <= 4 && isLegalForm(h)))
            m_words.append(h);
        h = HashStart;
        length = 0;
        last = 0;
    };
    for (const QChar qc : folded) {
        const char16_t c = qc.unicode();
        // U+2019, the typographic apostrophe, is dropped like '; other non-ASCII letters, digits
        // and marks belong to the word.
        const quint8 role = c < 0x80                               ? ascii[c]
                            : c == 0x2019                          ? Dropped
                            : qc.isLetterOrNumber() || qc.isMark() ? Word
                                                                   : Between;
        if (role == Dropped)
            continue;
        if (role == Between) {
            endWord();
            continue;
        }
        // "djordje" hashes as "dorde": each j right after a d is skipped, yet still counted in
        // length.
        if (!(c == u'j' && last == u'd'))
            h = hashStep(h, c);
        last = c;
        ++length;
    }
    endWord();
    // Sorted and deduplicated so that compare can use == and std::includes.
    if (m_words.size() > 1) {
        std::sort(m_words.begin(), m_words.end());
        m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    }
}

Rank NameKey::compare(const NameKey &other) const
{
    // A name of nothing but a legal form, such as "d.o.o.", has an empty key and matches nothing,
    // not even another empty key.
    if (isEmpty() || other.isEmpty())
        return Rank::None;
    if (m_words == other.m_words)
        return Rank::Same;
    // With equal counts but different words, includes fails and the result is None.
    const NameKey &shorter = wordCount() < other.wordCount() ? *this : other;
    const NameKey &longer = &shorter == this ? other : *this;
    return std::includes(longer.m_words.begin(), longer.m_words.end(), shorter.m_words.begin(), shorter.m_words.end())
               ? Rank::Possible
               : Rank::None;
}

Rank match(QStringView a, QStringView b) { return NameKey(a).compare(NameKey(b)); }

} // namespace NameMatch

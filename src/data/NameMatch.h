#pragma once
#include <QByteArrayView>
#include <QStringView>
#include <QVarLengthArray>
#include <initializer_list>

// Whether two names are what a Serbian reader would call the same name: the
// conflict-of-interest check compares the office's clients with the cases'
// opposing parties by these rules.
//
// - Letters are compared as TextCollation::fold() reads them (the search
//   fields' folding): case and marks ignored (Ćirić = Ciric), đ = dj
//   (Đorđević = Djordjevic), Serbian Cyrillic = its Latin spelling.
// - Every dj is read as d, since people also type đ as a plain d (Dordevic =
//   Djordjevic = Đorđević). No other letter is loosened: lj and nj stay two
//   letters, so Ljubić is never Lukić.
// - A name is the set of its words: their order does not count (Petrović Ana
//   = Ana Petrović), nor spaces and punctuation between them (a hyphen
//   separates, "Marković-Ilić" is two words); dots and apostrophes inside a
//   word are dropped (d.o.o. is doo).
// - A company's legal form is left out (d.o.o., a.d., o.d., k.d., d.d., j.p.,
//   j.k.p., pr, s.z.r., str, ltd, llc, inc, gmbh): "Perić i sinovi d.o.o." =
//   "Perić i sinovi".
// - The same set of words is the same name; one name whose words are all in
//   the other is a possible match ("Marković" and "Marković-Ilić", "Telekom"
//   and "Telekom Srbija"); anything else is no match. It errs towards a
//   possible match, since the lawyer decides.
namespace NameMatch {

enum class Rank : quint8 { None, Possible, Same };

class NameKey
{
public:
    NameKey() = default;
    explicit NameKey(QStringView name);
    // A name stored in parts (first name and surname), read as one.
    static NameKey fromUtf8(std::initializer_list<QByteArrayView> parts);

    bool isEmpty() const { return m_words.isEmpty(); }
    qsizetype wordCount() const { return m_words.size(); }
    Rank compare(const NameKey &other) const;

private:
    void addWords(QStringView folded);

    // The words' hashes, sorted, each once.
    QVarLengthArray<quint64, 6> m_words;
};

Rank match(QStringView a, QStringView b);

} // namespace NameMatch

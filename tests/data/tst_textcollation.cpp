// Serbian text order: the comparison, its sort key and the database's NOCASE
// and Like, held against a reference order. The reference lists were written
// from the answers of a Serbian Latin (sr_Latn_RS) collation; nothing here
// needs that collation to run.
#include "Records.h"
#include "TestSupport.h"
#include "data/ReadQuery.h"
#include "data/TextCollation.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstring>

using namespace TestSupport;

namespace {

// Maps any int to -1, 0 or 1, so the three routes' results can be compared directly.
int sign(int v) { return (v > 0) - (v < 0); }

// Compares keys byte by byte and, on a shared prefix, puts the shorter first: "ab" against "abc"
// gives memcmp 0 over two bytes, then -1.
int keyOrder(const QByteArray &a, const QByteArray &b)
{
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return c ? sign(c) : a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int utf8Order(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The UTF-8 route compares raw bytes, with no conversion to QString in between.
    return sign(TextCollation::compareUtf8(x.constData(), x.size(), y.constData(), y.size()));
}

// The order of a and b by every route: text, UTF-8 and key; 99 when they disagree.
int orderOf(const QString &a, const QString &b)
{
    const int text = sign(TextCollation::compare(a, b));
    const int utf8 = utf8Order(a, b);
    QByteArray key;
    // a's key is appended from UTF-8 while b's comes from sortKey on the QString, so one
    // comparison checks both key builders against each other.
    TextCollation::appendSortKeyUtf8(a.toUtf8(), key);
    const int byKey = keyOrder(key, TextCollation::sortKey(b));
    if (text != utf8 || text != byKey) {
        qWarning("routes disagree on %s / %s: text %d, utf8 %d, key %d", qPrintable(a), qPrintable(b), text, utf8,
                 byKey);
        // 99 equals no sign, so any test expecting -1, 0 or 1 fails on it.
        return 99;
    }
    return text;
}

// A U+00A0 character, used to check that a non-breaking space sorts like a space.
const QString nbsp = QStringLiteral("\u00A0");

// Ascending, every neighbour strictly before the next.
QStringList referenceOrder()
{
    // Punctuation comes before digits, digits before letters and Latin before Cyrillic; digits
    // compare by character, not by number, so "10" < "123" < "9".
    return QStringList{"-Beograd",
                       "–Beograd",
                       "'Beograd'",
                       "’Beograd’",
                       "\"Jedinstvo\" d.o.o.",
                       "„Jedinstvo“ d.o.o.",
                       "(Beograd)",
                       "10",
                       "123",
                       "9",
                       "Advokat",
                       "advokatura",
                       "Ana" + nbsp + "Marić",
                       "Ana-Marija",
                       "Ana–Marija",
                       "Ana—Marija",
                       "Anamarija",
                       "Beograd",
                       "Beograd 2",
                       "Beograd-Zemun",
                       "BEOGRADSKA",
                       "Cvetković",
                       "Čolić",
                       "Ćosić",
                       "Ćuprija",
                       "D",
                       "Dušan",
                       "Dz",
                       "Dzajić",
                       "Dž",
                       "Džajić",
                       "Đ",
                       "Đurić",
                       "Jedinstvo d.o.o.",
                       "kon",
                       "KONZERVA",
                       "konj",
                       "Krstić",
                       "Kršić",
                       "Kružić",
                       "Lazić",
                       "Lopičić",
                       "Lubinje",
                       "Lukas",
                       "Łukasz",
                       "Lukić",
                       "Ljubić",
                       "Ljubinje",
                       "Ǉubinje",
                       "Muller",
                       "Müller",
                       "Mutić",
                       "Nedić",
                       "Nuić",
                       "Nunez",
                       "Nuñez",
                       "Núñez",
                       "Njagul",
                       "Øberg",
                       "Obert",
                       "Obradović",
                       "Savić",
                       "Strasse",
                       "Straße",
                       "Strast",
                       "Sz",
                       "Šarić",
                       "Tot",
                       "Toth",
                       "Tóth",
                       "Tužba",
                       "Zubić",
                       "Žikić",
                       "Ђорђевић",
                       "Јовановић",
                       "Лукић",
                       "Љубић",
                       "Нуић",
                       "Његош",
                       "Ћирић",
                       "Цветић",
                       "Чолић",
                       "Џаковић",
                       "Шарић"};
}

} // namespace

class TestTextCollation : public QObject
{
    Q_OBJECT

private slots:
    // Global test data: every test function runs once per engine row, and currentEngine picks the
    // database for that row.
    void initTestCase_data() { addEngineRows(); }
    void followsReferenceOrder();
    void pairs_data();
    void pairs();
    void equalOnlyApartFromCaseAndComposition_data();
    void equalOnlyApartFromCaseAndComposition();
    void everyRouteAgreesOnMixedText();
    void likeIgnoresCaseAndComposition_data();
    void likeIgnoresCaseAndComposition();
    void foldsAsTypedWithoutSerbianLetters_data();
    void foldsAsTypedWithoutSerbianLetters();
    void databaseLikeWithAndWithoutMarks();
    void databaseOrdersAndComparesTheSameWay();
    void databaseLikeReadsEachPatternItsRowsMeet();
};

void TestTextCollation::followsReferenceOrder()
{
    // Every pair, not only neighbours: an order that is not transitive shows here.
    const QStringList words = referenceOrder();
    // All ordered pairs, i == j included, so each word must also compare equal to itself by every
    // route.
    for (int i = 0; i < words.size(); ++i)
        for (int j = 0; j < words.size(); ++j)
            if (orderOf(words[i], words[j]) != sign(i - j))
                QFAIL(
                    qPrintable(QStringLiteral("%1 / %2: %3").arg(words[i], words[j]).arg(orderOf(words[i], words[j]))));

    // Reversing first makes the sort move every element; since no two neighbours tie, the only
    // correct result is the reference list itself.
    QStringList shuffled = words;
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const QString &a, const QString &b) { return TextCollation::compare(a, b) < 0; });
    QCOMPARE(shuffled, words);
}

void TestTextCollation::pairs_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // lj, nj and dž are letters of their own.
    QTest::newRow("Lukić < Ljubić") << "Lukić"
                                    << "Ljubić";
    QTest::newRow("Lopičić < Ljubić") << "Lopičić"
                                      << "Ljubić";
    QTest::newRow("Nuić < Njagul") << "Nuić"
                                   << "Njagul";
    // kon followed by z against ko followed by nj: n comes before nj, so KONZERVA sorts first even
    // though z is after j.
    QTest::newRow("KONZERVA < konj") << "KONZERVA"
                                     << "konj";
    // Lž starts with the letter l and lja with the letter lj; l comes before lj, so Lž sorts first
    // whatever follows.
    QTest::newRow("lj after l, before m") << "Lž"
                                          << "lja";
    QTest::newRow("nj in the middle") << "Banović"
                                      << "Banjac";
    // dzz is d, z, z and dža is dž, a; d comes before dž, so the second letter never gets
    // compared.
    QTest::newRow("dž after dz, before đ") << "dzz"
                                           << "dža";
    // z followed by a combining caron must be read as ž and so join d into dž.
    QTest::newRow("decomposed dž") << "dzz"
                                   << "dz\u030Ca";
    QTest::newRow("dž before đ") << "DŽ"
                                 << "đa";
    QTest::newRow("d before dž") << "Dubravka"
                                 << "Džamonja";
    // Punctuation and blanks are what they look like.
    QTest::newRow("curly quotes before letters") << "„Jedinstvo“ d.o.o."
                                                 << "Advokat";
    // The straight quote sorts before the curly one when the rest is the same.
    QTest::newRow("curly quote beside straight one") << "\"Zemun\""
                                                     << "“Zemun”";
    QTest::newRow("non-breaking space is a blank") << "Ana" + nbsp + "Marić"
                                                   << "Anamarija";
    QTest::newRow("en dash is a dash") << "Ana–Marija"
                                       << "Anamarija";
    // The soft hyphen is skipped, so the comparison comes down to Anamarija against Anamarijb, and
    // a comes before b.
    QTest::newRow("soft hyphen passed over") << "Ana\u00ADmarija"
                                             << "Anamarijb";
    // Foreign letters beside their base letter.
    QTest::newRow("Tóth < Tužba") << "Tóth"
                                  << "Tužba";
    QTest::newRow("ü beside u") << "Müller"
                                << "Mutić";
    QTest::newRow("ñ beside n") << "Nuñez"
                                << "Nuo";
    // On equal base letters the unmarked letter sorts first.
    QTest::newRow("the mark decides a tie") << "Toth"
                                            << "Tóth";
    QTest::newRow("decomposed foreign letter") << "Toth"
                                               << "To\u0301th";
    // The deciding mark comes after a run of forty marked letters, so the tie-breaking must cover
    // the whole text.
    QTest::newRow("the mark decides after many marks") << QString(40, u'á') + "a" << QString(40, u'á') + "á";
    // Cyrillic in Serbian Cyrillic order, after Latin.
    QTest::newRow("Ђорђевић < Шарић") << "Ђорђевић"
                                      << "Шарић";
    QTest::newRow("ђ after д") << "Дуња"
                               << "Ђура";
    QTest::newRow("њ after н") << "Нуић"
                               << "Његош";
    QTest::newRow("џ before ш") << "Џон"
                                << "Шарић";
    QTest::newRow("Latin before Cyrillic") << "Žikić"
                                           << "Ана";
    QTest::newRow("й after и") << "Игор"
                               << "Йог";
    QTest::newRow("ґ beside г") << "Ґанок"
                                << "Гуска";
    // Equal apart from ґ and г, the text with г sorts first.
    QTest::newRow("ґ after г in a tie") << "Гуска"
                                        << "Ґуска";
    // Ties between texts that are not equal keep one order.
    QTest::newRow("space before non-breaking space") << "Ana Marić"
                                                     << "Ana" + nbsp + "Marić";
    // Lj written as two letters sorts before the same digraph written as one character.
    QTest::newRow("two letters before the one-character digraph") << "Ljubinje"
                                                                  << "ǈubinje";
}

void TestTextCollation::pairs()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Both directions are checked, so each pair must order antisymmetrically by all three routes.
    QCOMPARE(orderOf(before, after), -1);
    QCOMPARE(orderOf(after, before), 1);
}

void TestTextCollation::equalOnlyApartFromCaseAndComposition_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("case") << "ŠARIĆ"
                          << "šarić";
    QTest::newRow("digraph case") << "LJUBIĆ"
                                  << "ljubić";
    // Case is ignored for the second letter of a digraph as well.
    QTest::newRow("digraph with a capital second letter") << "lJubić"
                                                          << "Ljubić";
    QTest::newRow("one-character digraph in any case") << "Ǉubinje"
                                                       << "ǉubinje";
    QTest::newRow("decomposed š") << "S\u030Carić"
                                  << "Šarić";
    QTest::newRow("decomposed ć and č") << "C\u0301irić C\u030Cukić"
                                        << "Ćirić Čukić";
    QTest::newRow("decomposed cyrillic й") << "\u0418\u0306ог"
                                           << "Йог";
    // Combining marks with different canonical classes are equal in either order, as canonical
    // normalization reorders them.
    QTest::newRow("marks in either canonical order") << "a\u0323\u0302"
                                                     << "a\u0302\u0323";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextCollation::equalOnlyApartFromCaseAndComposition()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QCOMPARE(orderOf(a, b), 0);
    // Equal texts must give equal keys byte for byte, not only compare as equal.
    QCOMPARE(TextCollation::sortKey(a), TextCollation::sortKey(b));
}

void TestTextCollation::everyRouteAgreesOnMixedText()
{
    // Texts built from the pieces where the ASCII shortcut, the digraphs, the
    // marks and the ties meet; the three routes must give one total order.
    const QStringList pieces{"l",      "L", "j", "J", "n",      "d",  "D", "z", "ž",      "z\u030C", "\u030C",
                             "\u0301", "a", "á", "c", " ",      nbsp, "-", "–", "\u00AD", "\x01",    "ß",
                             "ss",     "ǉ", "Ǉ", "и", "\u0306", "š",  "S", "9", "Ж",      "😀"};
    // A fixed seed keeps the generated texts the same from run to run.
    QRandomGenerator random(17);
    // The empty text is always among the inputs.
    QStringList texts{QString()};
    for (int n = 0; n < 400; ++n) {
        QString t;
        // bounded(6) gives k from 0 to 5 and the loop runs k + 1 times, so each text has one to
        // six pieces.
        for (int k = random.bounded(6); k >= 0; --k)
            t += pieces[random.bounded(int(pieces.size()))];
        texts << t;
    }
    // After sorting by compare, no later text may order before an earlier one, by any route.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString &a, const QString &b) { return TextCollation::compare(a, b) < 0; });
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const int order = orderOf(texts[i], texts[j]);
            // The reverse comparison must give the exact opposite sign, zero included.
            if (order > 0 || orderOf(texts[j], texts[i]) != -order)
                QFAIL(qPrintable(QStringLiteral("%1 / %2").arg(texts[i], texts[j])));
            // compare may call two texts equal only if they are the same after composition and
            // case folding.
            if (order == 0 && texts[i].normalized(QString::NormalizationForm_C).toCaseFolded() !=
                                  texts[j].normalized(QString::NormalizationForm_C).toCaseFolded())
                QFAIL(qPrintable(QStringLiteral("equal but different: %1 / %2").arg(texts[i], texts[j])));
        }
    }
}

void TestTextCollation::likeIgnoresCaseAndComposition_data()
{
    // `matches`: the search's Like, which ignores the marks of letters;
    // `exact`: the same pattern with the marks counted.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("exact");
    const auto row = [](const char *name, const QString &pattern, const QString &text, bool matches, bool exact) {
        QTest::newRow(name) << pattern << text << matches << exact;
    };
    row("decomposed text, composed pattern", "ša%", "S\u030Carić", true, true);
    row("composed text, decomposed pattern", "%S\u030C%", "Šarić", true, true);
    row("case of a digraph", "LJ%", "ljubić", true, true);
    row("one character with its mark", "_arić", "S\u030Carić", true, true);
    // S followed by a caron is š; the pattern's plain a matches, but only when marks are ignored,
    // hence exact is false.
    row("a letter typed without its mark", "Sa%", "S\u030Carić", true, false);
    row("cosic finds Ćosić", "cosic", "Ćosić", true, false);
    row("č typed finds ć", "Će%", "Čelić", true, false);
    row("a mark typed finds the plain letter", "%ž%", "Zoran", true, false);
    row("a foreign mark", "Toth", "Tóth", true, false);
    row("dj typed finds đ", "dj%", "Đorđević", true, false);
    row("đ typed finds a stored dj", "Đorđ%", "Djordjevic", true, false);
    // đ folds to dj, so a pattern of d followed by o meets the j first and fails.
    row("d alone is not đ", "Dor%", "Đorđević", false, false);
    // Since đ folds to two characters, _ stands for d and j matches what follows.
    row("đ is two characters for _", "_j%", "Đorđe", true, false);
    // In Like lj is the two letters l and j, unlike in the ordering.
    row("lj is l and j", "L%", "Ljubić", true, true);
    row("Lju is not Lu", "Lju%", "Lukić", false, false);
    row("lj written as one character", "lju%", "\u01C9ubić", true, false);
    // Serbian Cyrillic folds to Latin letters, so a Latin pattern finds Cyrillic text when marks
    // are ignored.
    row("Serbian Cyrillic in Latin letters", "petrovic", "Петровић", true, false);
    row("Cyrillic typed finds Latin", "Ђорђ%", "Đorđević", true, false);
    row("no match", "%ž%", "Marko", false, false);
    row("a run of % is one %", "%%%ić%%", "Šarić", true, true);
    // The first ab is at position 1, but after it the text has no ac; the match must retry with
    // the later ab followed by ac.
    row("% backs up past a false start", "%ab%ac", "xaabxabac", true, true);
    row("% cannot make up a missing end", "%ab%ac", "xaabxabad", false, false);
    // Zoran has no character left for _, so the pattern fails even though % may be empty.
    row("_ needs a character", "Zoran_%", "Zoran", false, false);
    row("empty pattern, empty text", "", "", true, true);
    row("only % matches empty text", "%", "", true, true);
}

void TestTextCollation::likeIgnoresCaseAndComposition()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QFETCH(bool, exact);
    QCOMPARE(TextCollation::like(pattern, text), matches);
    // A pattern read once answers the same, on UTF-16 and on UTF-8 text, again and again.
    const TextCollation::LikePattern once(pattern);
    // Marks::Matched counts the marks; it is the route that gives the exact column.
    const TextCollation::LikePattern marks(pattern, 0, TextCollation::Marks::Matched);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(once.matches(text), matches);
        QCOMPARE(once.matchesUtf8(text.toUtf8()), matches);
        QCOMPARE(marks.matches(text), exact);
        QCOMPARE(marks.matchesUtf8(text.toUtf8()), exact);
    }
    // Like without marks is Like on both texts folded.
    QCOMPARE(TextCollation::LikePattern(TextCollation::fold(pattern), 0, TextCollation::Marks::Matched)
                 .matches(TextCollation::fold(text)),
             matches);
}

void TestTextCollation::foldsAsTypedWithoutSerbianLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("Serbian letters") << "Ćosić Šarić Žarko Čolić"
                                     << "cosic saric zarko colic";
    // đ folds to dj, so the two spellings fold to one text.
    QTest::newRow("đ and a typed dj") << "Đorđević Djordjevic"
                                      << "djordjevic djordjevic";
    // Both the decomposed caron and a second mark after a composed Á are dropped.
    QTest::newRow("decomposed, and a mark after a marked letter") << "S\u030Carić \u00C1\u0328"
                                                                  << "saric a";
    QTest::newRow("one-character digraphs") << "\u01C4ak \u01C7ubić \u01CBegoš"
                                            << "dzak ljubic njegos";
    QTest::newRow("Serbian Cyrillic") << "Ђорђе Љубић Њего Џаја Ћира"
                                      << "djordje ljubic njego dzaja cira";
    QTest::newRow("foreign letters") << "Tóth Müller Łukasz Øre"
                                     << "toth muller lukasz ore";
    // Characters without a folding stay as they are; only the letter is lowercased.
    QTest::newRow("other characters stay") << "P 12/2024 d.o.o. – ™"
                                           << "p 12/2024 d.o.o. – ™";
}

void TestTextCollation::foldsAsTypedWithoutSerbianLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(TextCollation::fold(text), folded);
    // Folding folded text changes nothing.
    QCOMPARE(TextCollation::fold(folded), folded);
    QString fromUtf8 = QStringLiteral("x");
    // appendFoldedUtf8 appends to the string it is given, so the leading x must remain.
    TextCollation::appendFoldedUtf8(text.toUtf8(), fromUtf8);
    QCOMPARE(fromUtf8, u'x' + folded);
}

// The first column of every row the statement reads, joined by commas.
static QString joinedIds(ReadQuery &q)
{
    // Each open reruns the statement from its first row.
    QStringList ids;
    for (q.open(); !q.eof(); q.next())
        ids << q.value(0).toString();
    return ids.join(u',');
}

void TestTextCollation::databaseLikeReadsEachPatternItsRowsMeet()
{
    // The database keeps a pattern read for a statement; a new pattern, a
    // pattern that changes from row to row and an escape must not meet an old one.
    TestDatabase db(currentEngine());
    // Ime holds a Like pattern for each row, read back by the column-against-column queries below.
    addClient(db, {.id = 1, .ime = "Pe%", .prezime = "Petrović"});
    addClient(db, {.id = 2, .ime = "Ša%", .prezime = "šarić"});
    addClient(db, {.id = 3, .ime = "X%", .prezime = "Ćosić"});
    addClient(db, {.id = 4, .ime = "ć%", .prezime = "Ćosić"});
    addClient(db, {.id = 5, .ime = "10!%%", .prezime = "10% popusta"});
    ReadQuery q(&db.connection());
    q.setSql("SELECT count(*) FROM Klijent WHERE Prezime Like :p");
    // p% finds Petrović, %ić finds four rows, 32767 percent signs match all five as one %, and ć%
    // finds both Ćosić rows; p% comes again last so that a kept pattern from an earlier round
    // would show up.
    const QList<std::pair<QString, int>> patterns = {
        {QStringLiteral("p%"), 1}, {QStringLiteral("%ić"), 4}, {QString(32767, u'%'), 5},
        {QStringLiteral("ć%"), 2}, {QStringLiteral("p%"), 1},
    };
    for (const auto &[pattern, count] : patterns) {
        q.setParam("p", pattern);
        q.open();
        QCOMPARE(q.value(0).toInt(), count);
    }
    q.setSql("SELECT ID_Klijenta FROM Klijent WHERE Prezime Like Ime ORDER BY ID_Klijenta");
    // Row 1 matches Pe%, row 2 šarić matches Ša% ignoring case, row 3 Ćosić fails X%, row 4
    // matches ć%, and row 5 fails because 10! is taken literally.
    QCOMPARE(joinedIds(q), QStringLiteral("1,2,4"));
    q.setSql("SELECT ID_Klijenta FROM Klijent WHERE Prezime Like Ime ESCAPE '!' ORDER BY ID_Klijenta");
    // With ! as escape, !% is a literal %, so "10% popusta" now matches 10 followed by % and then
    // anything, and row 5 joins.
    QCOMPARE(joinedIds(q), QStringLiteral("1,2,4,5"));
}

void TestTextCollation::databaseLikeWithAndWithoutMarks()
{
    TestDatabase db(currentEngine());
    addClient(db, {.id = 1, .prezime = "Ćosić"});
    addClient(db, {.id = 2, .prezime = "Cosić"});
    addClient(db, {.id = 3, .prezime = "Đorđević"});
    addClient(db, {.id = 4, .prezime = "Djordjević"});
    addClient(db, {.id = 5, .prezime = "Dobrić"});
    addClient(db, {.id = 6, .prezime = "Ljubić"});
    addClient(db, {.id = 7, .prezime = "Lukić"});
    ReadQuery q(&db.connection());
    // Rows that match with their marks counted sort before rows that match only once marks are
    // ignored, then by id.
    q.setSql("SELECT ID_Klijenta FROM Klijent WHERE Prezime Like :p ORDER BY exact_like(:p, Prezime) DESC, "
             "ID_Klijenta");
    const QList<std::pair<QString, QString>> searches = {
        {QStringLiteral("cos%"), QStringLiteral("2,1")}, // typed as stored first
        {QStringLiteral("ćos%"), QStringLiteral("1,2")}, {QStringLiteral("dj%"), QStringLiteral("4,3")},
        {QStringLiteral("đ%"), QStringLiteral("3,4")},   {QStringLiteral("lj%"), QStringLiteral("6")},
        {QStringLiteral("l%"), QStringLiteral("6,7")},
    };
    for (const auto &[pattern, ids] : searches) {
        q.setParam("p", pattern);
        QCOMPARE(joinedIds(q), ids);
    }
}

void TestTextCollation::databaseOrdersAndComparesTheSameWay()
{
    TestDatabase db(currentEngine());
    const QStringList words = referenceOrder();
    int id = 1;
    // Inserted in reverse, so ORDER BY must do all the work of sorting.
    for (auto it = words.crbegin(); it != words.crend(); ++it)
        addClient(db, {.id = id++, .prezime = *it});
    ReadQuery q(&db.connection());
    q.setSql("SELECT Prezime FROM Klijent ORDER BY Prezime");
    QStringList order;
    for (q.open(); !q.eof(); q.next())
        order << q.value(0).toString();
    // The server's collation (ICU, case ignored) takes the ligature Ǉ for the
    // letters Lj, so "Ǉubinje" ties with "Ljubinje" and the two come in the
    // order stored; the program's own collation tells them apart.
    if (db.onServer())
        QEXPECT_FAIL("", "a compatibility ligature ties with its letters on the server", Continue);
    QCOMPARE(order, words);

    // Decomposed text is equal to composed, in = and in Like.
    addClient(db, {.id = 900, .prezime = QStringLiteral("S\u030Carić")});
    const QString composed = QStringLiteral("šarić");
    q.setSql("SELECT count(*) FROM Klijent WHERE Prezime = :p");
    q.setParam("p", composed);
    q.open();
    QCOMPARE(q.value(0).toInt(), 2); // the composed Šarić and the decomposed one
    q.setSql("SELECT count(*) FROM Klijent WHERE exact_like(:p, Prezime)");
    q.setParam("p", QStringLiteral("ŠAR%"));
    q.open();
    // ŠAR% with marks counted matches both spellings, since case and composition are still
    // ignored.
    QCOMPARE(q.value(0).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestTextCollation)
#include "tst_textcollation.moc"

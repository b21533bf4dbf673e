/*
 * Draws the texts of single generated fields from GenDbRandom and the GenDbNames pools: people,
 * firm names, cities, addresses, phone and bank numbers, kinds of case and their courts. Each
 * function takes its draws from the one generator in a fixed order. Changing the number or the
 * order of draws in any function therefore changes every value drawn after it from the same seed.
 * city() returns a reference into cities(), and court() compares that reference by address to tell
 * the first city apart. fit() cuts texts to the columns' length limits.
 */
#include "RowTexts.h"

namespace GenDbTexts {
using namespace GenDbNames;

Person person(GenDbRandom &random)
{
    const Pool firstNames = random.percent(50) ? maleFirstNames() : femaleFirstNames();
    // A braced list evaluates its elements left to right, so the first name is always drawn before
    // the surname.
    return {random.pick(firstNames).toString(), random.pick(surnames()).toString()};
}

QString companyName(GenDbRandom &random)
{
    const QStringView root = random.percent(40) ? random.pick(surnames()) : random.pick(companyWords());
    return fit(random.pick(companyForms()).toString().arg(root), 50);
}

const City &city(GenDbRandom &random)
{
    const std::span<const City> all = cities();
    // The first city also comes out of the other 55%, so its share is 45% plus 55% divided by the
    // number of cities.
    return random.percent(45) ? all.front() : random.pick(all);
}

QString address(GenDbRandom &random, const City &city)
{
    QString number = QString::number(random.between(1, 180));
    // About three numbers in ten get a second part, as "12/3".
    if (random.percent(30))
        number += QLatin1Char('/') + QString::number(random.between(1, 40));
    return QStringLiteral("%1 %2, %3 %4").arg(random.pick(streets()), number, city.postalCode, city.name);
}

QString phone(GenDbRandom &random, const City &city)
{
    // Draws happen one statement at a time: the order in which a call's
    // arguments are evaluated is not fixed, and it would change the data.
    if (random.percent(60)) {
        static constexpr int mobile[] = {0, 1, 2, 3, 4, 5, 6, 9};
        const int network = random.pick(std::span<const int>(mobile));
        const QString exchange = digits(random, 3);
        return QStringLiteral("06%1/%2-%3").arg(network).arg(exchange, digits(random, 4));
    }
    // Only these two area codes get a four-digit last group, as "011/123-4567"; any other code
    // ends in three digits.
    const bool bigCity = city.areaCode == u"011" || city.areaCode == u"021";
    const QString exchange = digits(random, 3);
    return QStringLiteral("%1/%2-%3").arg(city.areaCode, exchange, digits(random, bigCity ? 4 : 3));
}

QString digits(GenDbRandom &random, int count)
{
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = QLatin1Char(char('0' + random.between(0, 9)));
    return text;
}

QString bankAccount(GenDbRandom &random)
{
    static constexpr int banks[] = {160, 170, 205, 265, 310, 325, 330, 340, 355};
    const int bank = random.pick(std::span<const int>(banks));
    const quint64 high = quint64(random.between(1, 99999));
    // The account has at most 10 digits (99999 × 100000 + 99999) and is printed with leading zeros
    // to 13.
    const quint64 account = high * 100000 + quint64(random.between(0, 99999));
    const quint64 number = quint64(bank) * 10000000000000ULL + account;
    // With r the remainder of number × 100 by 97, the control 98 − r (from 2 to 98) makes number ×
    // 100 + control ≡ 1 (mod 97).
    const int control = int(98 - (number * 100) % 97);
    return QStringLiteral("%1-%2-%3")
        .arg(bank)
        .arg(account, 13, 10, QLatin1Char('0'))
        .arg(control, 2, 10, QLatin1Char('0'));
}

const CaseKind &caseKind(GenDbRandom &random)
{
    int total = 0;
    for (const CaseKind &kind : caseKinds())
        total += kind.weight;
    // Weighted choice: with weights 5, 3, 2 the roll runs from 1 to 10, and a roll of 7 leaves 2
    // after the first kind and −1 after the second, so the second kind is chosen.
    int roll = random.between(1, total);
    for (const CaseKind &kind : caseKinds()) {
        roll -= kind.weight;
        if (roll <= 0)
            return kind;
    }
    return caseKinds().front();
}

QString court(GenDbRandom &random, const CaseKind &kind, const City &city)
{
    if (!kind.fixedCourts.empty())
        return random.pick(kind.fixedCourts).toString();
    // Beograd has three basic courts.
    if (kind.court == u"Osnovni sud" && &city == &cities().front()) {
        static constexpr QStringView ordinal[] = {u"Prvi", u"Drugi", u"Treći"};
        return QStringLiteral("%1 osnovni sud %2")
            .arg(random.pick(std::span<const QStringView>(ordinal)), city.locative);
    }
    return QStringLiteral("%1 %2").arg(kind.court, city.locative);
}

// trimmed() drops the space a cut can leave at the end: "abc def" with a limit of 4 gives "abc",
// shorter than the limit.
QString fit(const QString &text, int limit) { return text.size() <= limit ? text : text.left(limit).trimmed(); }

} // namespace GenDbTexts

#pragma once
#include "Names.h"
#include "Random.h"

#include <QString>

// The texts of single fields: people, firms, addresses, numbers, courts.
namespace GenDbTexts {

struct Person
{
    QString firstName;
    QString surname;
    QString fullName() const { return firstName + QLatin1Char(' ') + surname; }
};

Person person(GenDbRandom &random);
QString companyName(GenDbRandom &random);
// Most of the office's work is at home, in Beograd; the rest anywhere.
const GenDbNames::City &city(GenDbRandom &random);

QString address(GenDbRandom &random, const GenDbNames::City &city);
QString phone(GenDbRandom &random, const GenDbNames::City &city);
QString digits(GenDbRandom &random, int count);
// A bank account "160-0000000123456-78" whose last two digits are its
// control number (ISO 7064, mod 97), as on real accounts.
QString bankAccount(GenDbRandom &random);

const GenDbNames::CaseKind &caseKind(GenDbRandom &random);
QString court(GenDbRandom &random, const GenDbNames::CaseKind &kind, const GenDbNames::City &city);

// `text` cut to at most `limit` characters, the columns' length limit.
QString fit(const QString &text, int limit);

} // namespace GenDbTexts

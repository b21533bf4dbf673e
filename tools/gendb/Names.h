#pragma once
#include <QStringView>
#include <span>

// Word pools the generator draws from: Serbian names and places written in
// Latin script with their diacritics, kinds of court cases and legal phrases.
namespace GenDbNames {

using Pool = std::span<const QStringView>;

struct City
{
    QStringView name;
    QStringView locative; // "u Nišu", as it follows "Osnovni sud"
    QStringView postalCode;
    QStringView areaCode; // landline prefix, "018"
};

// One kind of case: where it is heard, its register mark ("P", "K", "I" ...),
// what such cases are called and, for public prosecutions and the like, who
// stands on the other side.
struct CaseKind
{
    QStringView court; // "Osnovni sud"; the city's locative follows it
    Pool fixedCourts;  // used instead when only some courts hear the kind
    QStringView mark;
    Pool caseNames;
    QStringView opponent; // "%1" takes the city's locative; empty: a person or firm
    int weight;           // relative frequency
};

Pool maleFirstNames();
Pool femaleFirstNames();
Pool surnames();
Pool companyWords();
Pool companyForms();
Pool streets();
Pool personTitles();
Pool clientRemarks();
Pool caseRemarks();
Pool deadlineTexts();
Pool hearingTexts();
Pool hearingRemarks();
Pool filingNames();
Pool templateNames();
Pool templateVariants();
Pool templateDescriptions();

std::span<const City> cities();
std::span<const CaseKind> caseKinds();

} // namespace GenDbNames

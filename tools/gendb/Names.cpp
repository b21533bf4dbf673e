/*
 * Holds the fixed word pools the database generator draws from, as constexpr arrays of UTF-16
 * literals inside an anonymous namespace, and hands each one out through an accessor that returns
 * a span over the whole array. The literals and arrays have static storage, so the returned spans
 * and the QStringViews in them stay valid for the life of the program and nothing is copied. The
 * case-kind table ties several arrays together: each entry points at one of the case-name arrays
 * and, for kinds heard only at named courts, at a court array, so those arrays must be defined
 * above it. Nothing here changes after startup, so the accessors may be called in any order and
 * from any thread.
 */
#include "Names.h"

namespace GenDbNames {
namespace {

// Entries keep their Serbian diacritics, so plain code-unit ordering puts names such as "Đorđe" or
// "Željko" after every name starting with A to Z, since those letters lie above 'Z'.
constexpr QStringView kMaleFirstNames[] = {
    u"Aleksandar", u"Bojan",    u"Božidar", u"Branislav", u"Čedomir",   u"Dejan",   u"Dobrivoje", u"Dragan",
    u"Dragoljub",  u"Dušan",    u"Đorđe",   u"Đurađ",     u"Goran",     u"Ivan",    u"Jovan",     u"Lazar",
    u"Ljubiša",    u"Luka",     u"Marko",   u"Mihajlo",   u"Milan",     u"Miloš",   u"Miroslav",  u"Mlađan",
    u"Nebojša",    u"Nemanja",  u"Nikola",  u"Ognjen",    u"Petar",     u"Predrag", u"Radiša",    u"Radoslav",
    u"Saša",       u"Slobodan", u"Srđan",   u"Stefan",    u"Strahinja", u"Tihomir", u"Uroš",      u"Velibor",
    u"Vladimir",   u"Vojislav", u"Vuk",     u"Zoran",     u"Žarko",     u"Živko",   u"Željko",    u"Radomir",
    u"Milutin",    u"Branko",
};

// Kept apart from the male list; a span over either covers exactly the entries written here, so
// adding a name needs no other change.
constexpr QStringView kFemaleFirstNames[] = {
    u"Ana",     u"Anđela",  u"Anđelka", u"Biljana",    u"Božana",   u"Branka",  u"Danica",   u"Dragana",  u"Dušica",
    u"Đurđa",   u"Gordana", u"Ivana",   u"Jasmina",    u"Jelena",   u"Jovana",  u"Katarina", u"Kristina", u"Ljiljana",
    u"Marija",  u"Milica",  u"Mirjana", u"Nataša",     u"Nevena",   u"Olivera", u"Radmila",  u"Ružica",   u"Sanja",
    u"Slađana", u"Snežana", u"Sofija",  u"Stanislava", u"Svetlana", u"Tamara",  u"Teodora",  u"Tijana",   u"Vesna",
    u"Vukica",  u"Zorica",  u"Živana",  u"Željka",     u"Milena",   u"Jagoda",
};

// Standard C++ rejects an empty array, so this and every other pool keeps at least one entry and a
// random index into it is always possible.
constexpr QStringView kSurnames[] = {
    u"Jovanović",   u"Petrović",   u"Nikolić",     u"Marković",     u"Đorđević",   u"Stojanović", u"Ilić",
    u"Stanković",   u"Pavlović",   u"Milošević",   u"Popović",      u"Đokić",      u"Todorović",  u"Živković",
    u"Ristić",      u"Savić",      u"Kostić",      u"Mitrović",     u"Lazić",      u"Marinković", u"Simić",
    u"Radovanović", u"Obradović",  u"Tomić",       u"Kovačević",    u"Stefanović", u"Pešić",      u"Filipović",
    u"Vasić",       u"Lukić",      u"Milovanović", u"Đurić",        u"Bošković",   u"Babić",      u"Jović",
    u"Nedeljković", u"Šarić",      u"Čolić",       u"Ćirić",        u"Ćosić",      u"Živanović",  u"Đukić",
    u"Grujić",      u"Matić",      u"Mladenović",  u"Antić",        u"Veljković",  u"Mihajlović", u"Zdravković",
    u"Krstić",      u"Bogdanović", u"Arsić",       u"Vuković",      u"Vučković",   u"Knežević",   u"Šaponjić",
    u"Čabarkapa",   u"Jakšić",     u"Ćurčić",      u"Đurđević",     u"Bajić",      u"Pantelić",   u"Rakić",
    u"Janković",    u"Perić",      u"Radić",       u"Dimitrijević", u"Aćimović",   u"Vujić",      u"Kovač",
    u"Mađar",       u"Horvat",     u"Nađ",         u"Šarac",        u"Tot",        u"Žugić",      u"Šćekić",
    u"Vučić",       u"Gajić",      u"Milenković",  u"Spasić",       u"Tošić",      u"Cvetković",  u"Stojković",
    u"Jeremić",
};

// Each entry is a single word, sized for the %1 slot of kCompanyForms; "Morava" in "%1 trans
// d.o.o." gives "Morava trans d.o.o.".
constexpr QStringView kCompanyWords[] = {
    u"Sloga",       u"Napredak",    u"Morava",      u"Dunav",      u"Sava",      u"Šumadija", u"Tisa",
    u"Zvezda",      u"Kosmaj",      u"Rudnik",      u"Javor",      u"Hrast",     u"Lipa",     u"Vidikovac",
    u"Zora",        u"Izvor",       u"Ravnica",     u"Jedinstvo",  u"Sunce",     u"Čukarica", u"Žitopromet",
    u"Drvoprerada", u"Građevinar",  u"Elektroprom", u"Metalac",    u"Agrobačka", u"Voćar",    u"Mlekara",
    u"Stolarija",   u"Kamenorezac", u"Transšped",   u"Autoprevoz", u"Ljubičica", u"Đerdap",
};

// "%1" takes a surname or one of the words above.
constexpr QStringView kCompanyForms[] = {
    u"%1 i sinovi d.o.o.",
    u"%1 d.o.o.",
    u"%1 promet d.o.o.",
    u"%1 a.d.",
    u"STR %1",
    u"SZR %1",
    u"%1 gradnja d.o.o.",
    u"%1 export-import d.o.o.",
    u"Zanatska radnja %1",
    u"PZ %1",
    u"%1 komerc d.o.o.",
    u"%1 trans d.o.o.",
};

// Street names only, with no house number; "Kralja Petra I" already ends in a numeral, so a number
// written after a street needs a clear separator.
constexpr QStringView kStreets[] = {
    u"Kneza Miloša",       u"Bulevar kralja Aleksandra",
    u"Cara Dušana",        u"Njegoševa",
    u"Karađorđeva",        u"Vojvode Stepe",
    u"Nemanjina",          u"Svetog Save",
    u"Kralja Petra I",     u"Vuka Karadžića",
    u"Jovana Cvijića",     u"Nikole Tesle",
    u"Žarka Zrenjanina",   u"Đure Jakšića",
    u"Hajduk Veljkova",    u"Takovska",
    u"Gospodar Jevremova", u"Bulevar Nemanjića",
    u"Branka Radičevića",  u"Zmaj Jovina",
    u"Kosovska",           u"Ustanička",
    u"Majke Jevrosime",    u"Ive Andrića",
    u"Mihajla Pupina",     u"Bulevar oslobođenja",
    u"Čika Ljubina",       u"Šumadijska",
    u"Dositejeva",         u"Vojvođanska",
    u"Železnička",         u"Đorđa Stanojevića",
    u"Kneginje Zorke",     u"Ćirila i Metodija",
};

// Shown after a person's name in the client's "Naziv".
constexpr QStringView kPersonTitles[] = {u"preduzetnik", u"dr", u"dipl. inž.", u"mr", u"advokat"};

// Free-text notes stored with a client; they are complete phrases without placeholders, so they
// can be written out unchanged.
constexpr QStringView kClientRemarks[] = {
    u"Preporuka kolege Ilića",
    u"Plaća u ratama",
    u"Kontakt preko sekretarice",
    u"Ne zvati posle 17 časova",
    u"Stalni klijent",
    u"Dostava pošte na adresu firme",
    u"Punomoćje u spisima",
    u"Avans uplaćen",
    u"Traži pismeno obaveštenje o svakom ročištu",
    u"Govori samo mađarski, potreban tumač",
};

// The last remark holds an embedded newline, so any code that stores, shows or compares case
// remarks must accept multi-line text.
constexpr QStringView kCaseRemarks[] = {
    u"Klijent obavešten o toku postupka.",     u"Čeka se nalaz veštaka.",
    u"Predložen sporazum, klijent razmatra.",  u"Troškovi postupka predujmljeni.",
    u"Spisi kod višeg suda po žalbi.",         u"Potrebno pribaviti izvod iz katastra.",
    u"Svedok promenio adresu, utvrditi novu.", u"Protivna strana ponudila poravnanje.\nKlijent traži veći iznos.",
};

// Titles for deadline rows; like the other phrase pools they contain no %1 and need no
// substitution.
constexpr QStringView kDeadlineTexts[] = {
    u"Rok za žalbu na presudu",
    u"Rok za odgovor na tužbu",
    u"Rok za uplatu sudske takse",
    u"Dostaviti dokaze sudu",
    u"Rok za izjašnjenje na nalaz veštaka",
    u"Rok za reviziju",
    u"Rok za prigovor na rešenje o izvršenju",
    u"Uređenje tužbe po nalogu suda",
    u"Predujam za veštačenje",
    u"Dostaviti punomoćje",
    u"Rok za žalbu na rešenje",
    u"Izjašnjenje na podnesak protivne strane",
    u"Zastarelost potraživanja",
    u"Rok za predlog za ponavljanje postupka",
};

// Titles for hearing rows, kept separate from the deadline texts so the two kinds of event read
// differently.
constexpr QStringView kHearingTexts[] = {
    u"Pripremno ročište",        u"Glavna rasprava",
    u"Nastavak glavne rasprave", u"Saslušanje svedoka",
    u"Saslušanje stranaka",      u"Veštačenje",
    u"Izricanje presude",        u"Ročište za izvođenje dokaza",
    u"Glavni pretres",           u"Ročište za poravnanje",
    u"Uviđaj na licu mesta",     u"Ostavinska rasprava",
    u"Ročište po žalbi",
};

// Short notes for a hearing; one names a courtroom and floor, so these read as practical
// reminders, not case history.
constexpr QStringView kHearingRemarks[] = {
    u"Poneti original ugovora", u"Obavestiti klijenta",         u"Svedok najavio nedolazak",  u"Zatražiti odlaganje",
    u"Sudnica 12, drugi sprat", u"Poneti dokaz o uplati takse", u"Klijent dolazi sa tumačem",
};

// Document names for filings; several also appear among the template names, so equal text in both
// tables is expected.
constexpr QStringView kFilingNames[] = {
    u"Tužba",
    u"Žalba",
    u"Podnesak",
    u"Odgovor na tužbu",
    u"Predlog za izvršenje",
    u"Prigovor na rešenje o izvršenju",
    u"Punomoćje",
    u"Zahtev za naknadu troškova postupka",
    u"Urgencija",
    u"Predlog za obezbeđenje dokaza",
    u"Izjašnjenje na nalaz veštaka",
    u"Revizija",
    u"Krivična prijava",
    u"Odgovor na žalbu",
    u"Žalba na rešenje",
    u"Predlog za ponavljanje postupka",
    u"Povlačenje tužbe",
    u"Opomena pred utuženje",
};

// Base names for templates; some repeat a phrase with a small change ("Punomoćje" and "Punomoćje
// za zastupanje") so they are distinct entries.
constexpr QStringView kTemplateNames[] = {
    u"Tužba za naknadu štete",
    u"Tužba radi isplate duga",
    u"Tužba radi razvoda braka",
    u"Žalba na presudu",
    u"Žalba na rešenje",
    u"Odgovor na tužbu",
    u"Punomoćje",
    u"Predlog za izvršenje",
    u"Prigovor na rešenje o izvršenju",
    u"Opomena pred utuženje",
    u"Zahtev za naknadu troškova",
    u"Krivična prijava",
    u"Predlog za obezbeđenje dokaza",
    u"Ugovor o zakupu",
    u"Ugovor o kupoprodaji stana",
    u"Ugovor o poklonu",
    u"Izjava o odricanju od nasleđa",
    u"Revizija",
    u"Urgencija",
    u"Podnesak - opšti",
    u"Zahtev za uvid u spise",
    u"Predlog za odlaganje ročišta",
    u"Punomoćje za zastupanje",
    u"Predlog za ponavljanje postupka",
};

// Every entry but the first starts with " - ", so it reads as a suffix: "Revizija" followed by " -
// skraćeni" gives "Revizija - skraćeni", while the empty entry leaves the base name as it is.
constexpr QStringView kTemplateVariants[] = {
    u"", u" - fizičko lice", u" - pravno lice", u" - skraćeni", u" - opširni",
};

// Short labels naming the kind of proceedings a template belongs to.
constexpr QStringView kTemplateDescriptions[] = {
    u"Parnični postupak", u"Izvršni postupak", u"Krivični postupak", u"Vanparnični postupak",
    u"Upravni postupak",  u"Opšti obrazac",    u"Porodični spor",    u"Privredni spor",
};

// Fields run name, locative, postal code, area code: Niš gives "u Nišu", "18000" and "018". Area
// codes are not unique here (Šabac and Loznica both use "015"), so a city can't be looked up by
// its area code.
constexpr City kCities[] = {
    {u"Beograd", u"u Beogradu", u"11000", u"011"},
    {u"Novi Sad", u"u Novom Sadu", u"21000", u"021"},
    {u"Niš", u"u Nišu", u"18000", u"018"},
    {u"Kragujevac", u"u Kragujevcu", u"34000", u"034"},
    {u"Subotica", u"u Subotici", u"24000", u"024"},
    {u"Zrenjanin", u"u Zrenjaninu", u"23000", u"023"},
    {u"Pančevo", u"u Pančevu", u"26000", u"013"},
    {u"Čačak", u"u Čačku", u"32000", u"032"},
    {u"Kraljevo", u"u Kraljevu", u"36000", u"036"},
    {u"Novi Pazar", u"u Novom Pazaru", u"36300", u"020"},
    {u"Smederevo", u"u Smederevu", u"11300", u"026"},
    {u"Leskovac", u"u Leskovcu", u"16000", u"016"},
    {u"Valjevo", u"u Valjevu", u"14000", u"014"},
    {u"Vranje", u"u Vranju", u"17500", u"017"},
    {u"Šabac", u"u Šapcu", u"15000", u"015"},
    {u"Užice", u"u Užicu", u"31000", u"031"},
    {u"Sombor", u"u Somboru", u"25000", u"025"},
    {u"Požarevac", u"u Požarevcu", u"12000", u"012"},
    {u"Pirot", u"u Pirotu", u"18300", u"010"},
    {u"Zaječar", u"u Zaječaru", u"19000", u"019"},
    {u"Kruševac", u"u Kruševcu", u"37000", u"037"},
    {u"Jagodina", u"u Jagodini", u"35000", u"035"},
    {u"Sremska Mitrovica", u"u Sremskoj Mitrovici", u"22000", u"022"},
    {u"Loznica", u"u Loznici", u"15300", u"015"},
};

// Each of the case-name arrays below is linked to one or more entries of kCaseKinds through the
// caseNames field, so removing one means changing that table too.
constexpr QStringView kCivilCases[] = {
    u"Naknada štete - saobraćajna nezgoda", u"Naplata potraživanja",     u"Smetanje poseda",
    u"Utvrđivanje prava svojine",           u"Raskid ugovora",           u"Iseljenje iz stana",
    u"Naknada nematerijalne štete",         u"Deoba suvlasničke stvari", u"Povraćaj zajma",
    u"Poništaj ugovora o poklonu",
};
// Used only by the "P1" kind at the basic courts.
constexpr QStringView kLabourCases[] = {
    u"Radni spor - nezakonit otkaz", u"Isplata zarade",        u"Naknada za godišnji odmor",
    u"Poništaj rešenja o otkazu",    u"Zlostavljanje na radu",
};
// Used only by the "P2" kind at the basic courts.
constexpr QStringView kFamilyCases[] = {
    u"Razvod braka",          u"Vršenje roditeljskog prava",          u"Izdržavanje deteta",
    u"Deoba bračne tekovine", u"Održavanje ličnih odnosa sa detetom",
};
// Lesser criminal matters for the basic-court "K" kind, whose opponent is the basic public
// prosecutor.
constexpr QStringView kCriminalCases[] = {
    u"Krivično delo krađe",
    u"Teška telesna povreda",
    u"Ugrožavanje javnog saobraćaja",
    u"Prevara",
    u"Nasilje u porodici",
    u"Neplaćanje izdržavanja",
    u"Uvreda i kleveta",
};
// Graver charges for the higher-court "K" kind, paired with the higher public prosecutor as
// opponent.
constexpr QStringView kSeriousCriminalCases[] = {
    u"Zloupotreba službenog položaja",
    u"Teška krađa",
    u"Razbojništvo",
    u"Neovlašćena trgovina opojnim drogama",
};
// Shared by three kinds: "I" and "Iv" at the basic courts and "Iv" at the commercial courts.
constexpr QStringView kEnforcementCases[] = {
    u"Izvršenje na zaradi",
    u"Izvršenje na nepokretnosti",
    u"Izvršenje na pokretnim stvarima",
    u"Naplata po verodostojnoj ispravi",
};
// Used by the probate "O" kind.
constexpr QStringView kProbateCases[] = {
    u"Ostavinski postupak",
    u"Nasleđivanje - nepokretnost",
    u"Ustupanje nasleđa",
};
// Shared by the higher-court "Gž" kind and the appellate-court "Gž" kind.
constexpr QStringView kAppealCases[] = {
    u"Žalba na presudu",
    u"Žalba na rešenje",
    u"Žalba - naknada štete",
};
// Shared by the commercial-court "P" kind and the "Pž" kind at the commercial appeal court.
constexpr QStringView kCommercialCases[] = {
    u"Naplata duga po fakturama",
    u"Naknada štete iz ugovora",
    u"Raskid ugovora o zakupu",
    u"Spor iz ugovora o građenju",
    u"Povreda žiga",
};
// The smallest pool, used by the bankruptcy "St" kind, which also has the lowest weight.
constexpr QStringView kBankruptcyCases[] = {u"Stečajni postupak", u"Prijava potraživanja u stečaju"};
// Used by the "PR" kind, whose opponent is a police administration in the case's city.
constexpr QStringView kMisdemeanourCases[] = {
    u"Prekršaj u saobraćaju",
    u"Remećenje javnog reda i mira",
    u"Prekršaj iz oblasti poreza",
};
// Used by the "U" kind, heard only at the administrative court.
constexpr QStringView kAdministrativeCases[] = {
    u"Upravni spor - građevinska dozvola",
    u"Upravni spor - porez na imovinu",
    u"Upravni spor - penzija",
};

// Full court names that already include their city, so kinds using them take no locative.
constexpr QStringView kAppealCourts[] = {
    u"Apelacioni sud u Beogradu",
    u"Apelacioni sud u Novom Sadu",
    u"Apelacioni sud u Nišu",
    u"Apelacioni sud u Kragujevcu",
};
// A single court, written as a one-entry array so it fits the fixedCourts Pool field.
constexpr QStringView kCommercialAppealCourt[] = {u"Privredni apelacioni sud"};
// Also a one-entry array, for the same reason as the commercial appeal court above.
constexpr QStringView kAdministrativeCourt[] = {u"Upravni sud"};

// Fields run court, fixedCourts, mark, caseNames, opponent, weight; an entry has either a court or
// fixedCourts, and the other is left empty. Marks repeat across courts ("K", "P", "Iv", "Gž"), so
// a kind is told apart only by court and mark together. The weights add up to 101, so civil "P"
// cases hold 30 of the 101 units. Opponents with %1 take the locative, giving "Osnovno javno
// tužilaštvo u Nišu", while "Republički geodetski zavod" has no %1 and reads the same for every
// city.
constexpr CaseKind kCaseKinds[] = {
    {u"Osnovni sud", {}, u"P", kCivilCases, {}, 30},
    {u"Osnovni sud", {}, u"P1", kLabourCases, {}, 6},
    {u"Osnovni sud", {}, u"P2", kFamilyCases, {}, 8},
    {u"Osnovni sud", {}, u"K", kCriminalCases, u"Osnovno javno tužilaštvo %1", 8},
    {u"Osnovni sud", {}, u"I", kEnforcementCases, {}, 12},
    {u"Osnovni sud", {}, u"Iv", kEnforcementCases, {}, 4},
    {u"Osnovni sud", {}, u"O", kProbateCases, {}, 4},
    {u"Viši sud", {}, u"Gž", kAppealCases, {}, 4},
    {u"Viši sud", {}, u"K", kSeriousCriminalCases, u"Više javno tužilaštvo %1", 2},
    {u"Privredni sud", {}, u"P", kCommercialCases, {}, 8},
    {u"Privredni sud", {}, u"Iv", kEnforcementCases, {}, 3},
    {u"Privredni sud", {}, u"St", kBankruptcyCases, {}, 1},
    {u"Prekršajni sud", {}, u"PR", kMisdemeanourCases, u"Policijska uprava %1", 5},
    {{}, kAppealCourts, u"Gž", kAppealCases, {}, 3},
    {{}, kCommercialAppealCourt, u"Pž", kCommercialCases, {}, 2},
    {{}, kAdministrativeCourt, u"U", kAdministrativeCases, u"Republički geodetski zavod", 1},
};

} // namespace

// Each accessor converts its whole array to a span, so the size comes from the array bound and
// stays right as entries are added or removed.
Pool maleFirstNames() { return kMaleFirstNames; }
Pool femaleFirstNames() { return kFemaleFirstNames; }
Pool surnames() { return kSurnames; }
Pool companyWords() { return kCompanyWords; }
Pool companyForms() { return kCompanyForms; }
Pool streets() { return kStreets; }
Pool personTitles() { return kPersonTitles; }
Pool clientRemarks() { return kClientRemarks; }
Pool caseRemarks() { return kCaseRemarks; }
Pool deadlineTexts() { return kDeadlineTexts; }
Pool hearingTexts() { return kHearingTexts; }
Pool hearingRemarks() { return kHearingRemarks; }
Pool filingNames() { return kFilingNames; }
Pool templateNames() { return kTemplateNames; }
Pool templateVariants() { return kTemplateVariants; }
Pool templateDescriptions() { return kTemplateDescriptions; }
// Returns a span of City records, not a Pool, since each city carries four related strings.
std::span<const City> cities() { return kCities; }
// Returns the case-kind table as it stands above, in declaration order.
std::span<const CaseKind> caseKinds() { return kCaseKinds; }

} // namespace GenDbNames

// A template's text parts come from any word processor, or from anyone. The
// input's first byte picks the kind (.docx or .odt), the rest is the XML of
// one part. Any input fills without a crash; a part that is refused is left
// as it was; a filled part is well-formed XML, and filling it again changes
// nothing (no value makes a new field).
#include "FuzzCheck.h"
#include "documents/TemplateFill.h"

#include <QXmlStreamReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QHash<QString, QString> values{
        {QStringLiteral("Klijent.Ime"), QStringLiteral("Đorđe")},
        {QStringLiteral("Klijent.Naziv"), QStringLiteral("Perić & sinovi <d.o.o.> \"x\" ]]>")},
        {QStringLiteral("Danas"), QStringLiteral("15.12.2026.")},
        {QStringLiteral("Klijent.Telefon"), QString()},
        {QStringLiteral("Klijent.Adresa"), QStringLiteral(" Ulica\t1\nNiš\x01 ")},
    };
    const TemplateFill::Format format = data[0] % 2 ? TemplateFill::Format::Odt : TemplateFill::Format::Docx;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QByteArray once = input;
    QStringList unknown;
    QString error;
    if (!TemplateFill::fillPart(once, format, values, unknown, &error)) {
        FUZZ_CHECK(once == input);
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    if (once == input)
        return 0;
    QXmlStreamReader reader(once);
    while (!reader.atEnd())
        reader.readNext();
    FUZZ_CHECK(!reader.hasError());
    QByteArray twice = once;
    QStringList unknownAgain;
    FUZZ_CHECK(TemplateFill::fillPart(twice, format, values, unknownAgain, nullptr));
    FUZZ_CHECK(twice == once);
    return 0;
}

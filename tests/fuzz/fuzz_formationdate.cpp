// A case's formation date is read from text that older versions and other
// programs wrote, under the user's date format. The input's first byte
// picks that format (a locale), the next two the day it is read on, and the
// rest is the text. Any text reads without a crash; a date read from it
// is written with a four-digit year and that text reads back as the same day.
#include "FuzzCheck.h"
#include "editors/FormationDate.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    static const QLocale locales[] = {QLocale::c(),
                                      QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::Hungarian, QLocale::Hungary),
                                      QLocale(QLocale::Japanese, QLocale::Japan)};
    QLocale::setDefault(locales[data[0] % std::size(locales)]);
    const QDate today = QDate(1990, 1, 1).addDays((data[1] << 8 | data[2]) % 36525); // 1990 to 2089
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    const QDate read = FormationDate::fromText(text, today);
    if (read.isValid()) {
        const QString written = FormationDate::toText(read);
        FUZZ_CHECK(!written.isEmpty());
        FUZZ_CHECK(FormationDate::fromText(written, today) == read);
    }
    QLocale::setDefault(QLocale::c());
    return 0;
}

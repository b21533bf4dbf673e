#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Fills the fields of a word-processor template: `{{Klijent.Ime}}` and the
// like, written anywhere in the text, become the values handed in. A .docx
// and an .odt are zip archives of XML; this unit reads and writes them with
// libzip and Qt's XML stream reader and writer, and needs no widgets.
//
//   - A field is found in a paragraph's text as the reader sees it, however
//     the word processor split it into runs (`<w:r>`/`<w:t>` in a .docx,
//     `<text:span>` in an .odt): the value takes the place of the run where
//     the field begins, with that run's formatting, and the rest of the field
//     is taken out of the runs after it. Tabs and line breaks end a field.
//   - The name inside the braces may have blanks around it (`{{ Danas }}`).
//     A name without a value is left as written and reported; a value that
//     is empty makes the field empty.
//   - Only the parts that hold text are read (.docx: word/document.xml and
//     its headers and footers; .odt: content.xml and styles.xml), and in them
//     only the characters of the runs that held a field change (a .docx run
//     gets xml:space="preserve" so that Word keeps the value's blanks); every
//     other byte, and every other entry, is copied as it is.
//   - A file that is no archive of that kind, a part missing, XML that is not
//     well formed, or an entry that would expand past MaxEntrySize is refused
//     with a message, and nothing is written.
//   - The new document is written beside the target and renamed into place;
//     an existing target is never replaced.
namespace TemplateFill {

enum class Format { Other, Docx, Odt };

// By the file's suffix, ignoring case.
Format formatOf(const QString &path);

// No part of a document this large (64 MiB) is plausible; an archive that
// claims or expands to more is taken for a zip bomb.
inline constexpr qint64 MaxEntrySize = qint64(64) << 20;

struct Result
{
    bool ok = false;
    QString error; // in Serbian, for the user, when !ok
    // Fields whose names have no value, as written (`{{Klijent.Imee}}`),
    // each once, in the order they were met.
    QStringList unknownFields;
};

// Writes `targetPath` from the .docx or .odt template at `templatePath` with
// its fields filled from `values` (field name -> text).
Result fill(const QString &templatePath, const QString &targetPath, const QHash<QString, QString> &values);

// One XML part with its fields filled; false with `error` set when the XML
// is not well formed (a part without a brace is not read at all, and one
// without fields is left as it is). Unknown fields are added to `unknown`
// once each.
bool fillPart(QByteArray &xml, Format format, const QHash<QString, QString> &values, QStringList &unknown,
              QString *error);

} // namespace TemplateFill

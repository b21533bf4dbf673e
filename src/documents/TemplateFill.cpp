#include "TemplateFill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace TemplateFill {

namespace {

const QString WordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString OdtTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// What an element means to the search for fields.
enum class Role : quint8 {
    Other,
    Paragraph, // w:p; text:p, text:h
    Text,      // holds the visible characters: w:t; text:p, text:h, text:span, text:a
    Break,     // ends any field: w:tab, w:br, w:cr; text:tab, text:line-break, text:s
};

Role roleOf(Format format, QStringView ns, QStringView name)
{
    if (format == Format::Docx) {
        if (ns != WordNs)
            return Role::Other;
        if (name == u"p")
            return Role::Paragraph;
        if (name == u"t")
            return Role::Text;
        if (name == u"tab" || name == u"br" || name == u"cr")
            return Role::Break;
        return Role::Other;
    }
    if (ns != OdtTextNs)
        return Role::Other;
    if (name == u"p" || name == u"h")
        return Role::Paragraph;
    if (name == u"span" || name == u"a")
        return Role::Text;
    if (name == u"tab" || name == u"line-break" || name == u"s")
        return Role::Break;
    return Role::Other;
}

QString cleanValue(const QString &value)
{
    // A value is one line of text: what XML cannot hold is dropped, and a
    // line break or tab becomes a blank.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t')
            out += u' ';
        else if (u >= 0x20 && u != 0xFFFE && u != 0xFFFF)
            out += c;
    }
    return out;
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// Fills one part in place: the XML is read once, and only the characters
// of the text that held a field change (with the attribute that keeps a
// .docx run's blanks); every other byte stays as the word processor wrote it.
class PartFiller
{
public:
    PartFiller(Format format, const QHash<QString, QString> &values, QStringList &unknown)
        : m_format(format), m_values(values), m_unknown(unknown)
    {}

    bool run(QByteArray &xml, QString *error);

private:
    // A stretch of a paragraph's visible text: the characters of one token
    // (`begin`..`end` in the source), or a break that no field may span.
    struct Piece
    {
        qsizetype begin = -1, end = -1; // -1: a break
        QString text;
        qsizetype tagEnd = -1; // a .docx w:t without xml:space: where its start tag's '>' is
        bool changed = false;
    };
    struct Edit
    {
        qsizetype begin, end;
        QString text;
    };

    bool read(QString *error);
    void fillParagraph(std::vector<Piece> &pieces);

    Format m_format;
    const QHash<QString, QString> &m_values;
    QStringList &m_unknown;
    QString m_source;
    std::vector<Edit> m_edits;
};

bool PartFiller::run(QByteArray &xml, QString *error)
{
    // No brace, no field: nothing to read.
    if (!xml.contains('{'))
        return true;
    // Parts are UTF-8 unless a byte order mark says otherwise; they go back as they came.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(xml);
    const QStringConverter::Encoding encoding = marked.value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    m_source = decoder(xml);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("tekst nije ispravno kodiran");
        return false;
    }
    if (!read(error))
        return false;
    if (m_edits.empty())
        return true;

    std::sort(m_edits.begin(), m_edits.end(), [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    QString out;
    out.reserve(m_source.size() + 1024);
    qsizetype at = 0;
    for (const Edit &edit : m_edits) {
        out += QStringView(m_source).mid(at, edit.begin - at);
        out += edit.text;
        at = edit.end;
    }
    out += QStringView(m_source).mid(at);
    QStringEncoder encoder(encoding, marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    xml = encoder(out);
    return true;
}

bool PartFiller::read(QString *error)
{
    QXmlStreamReader reader(m_source);
    std::vector<Role> elements;
    std::vector<std::vector<Piece>> paragraphs; // innermost last
    qsizetype textTagEnd = -1;                  // of the w:t being read, when it needs xml:space

    auto addBreak = [&paragraphs] {
        if (!paragraphs.empty() && !paragraphs.back().empty() && paragraphs.back().back().begin >= 0)
            paragraphs.back().push_back(Piece{});
    };

    qsizetype offset = 0; // where the token just read ends in the source
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        const qsizetype begin = offset;
        offset = qsizetype(reader.characterOffset());
        // Text ends where the next markup begins; the reader has looked past it.
        if (type == QXmlStreamReader::Characters) {
            if (reader.isCDATA()) {
                const qsizetype close = m_source.indexOf(QLatin1String("]]>"), begin);
                if (close >= 0 && close + 3 <= offset)
                    offset = close + 3;
            } else {
                const qsizetype markup = m_source.indexOf(u'<', begin);
                if (markup >= 0 && markup < offset)
                    offset = markup;
            }
        }
        switch (type) {
        case QXmlStreamReader::StartElement: {
            const Role role = roleOf(m_format, reader.namespaceUri(), reader.name());
            if (role == Role::Paragraph) {
                addBreak(); // a paragraph inside another (a text box) splits the outer one's text
                paragraphs.emplace_back();
            } else if (role == Role::Break) {
                addBreak();
            } else if (role == Role::Text && m_format == Format::Docx) {
                const bool keepsBlanks = reader.attributes().hasAttribute(QStringLiteral("xml:space"));
                textTagEnd = !keepsBlanks && offset > 0 && m_source.at(offset - 1) == u'>' ? offset - 1 : -1;
            }
            elements.push_back(role);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!elements.empty()) {
                if (elements.back() == Role::Paragraph) {
                    fillParagraph(paragraphs.back());
                    paragraphs.pop_back();
                }
                elements.pop_back();
            }
            break;
        case QXmlStreamReader::Characters: {
            if (paragraphs.empty() || elements.empty())
                break;
            const Role parent = elements.back();
            // In an .odt the paragraph itself holds text; in a .docx only w:t does,
            // and the blanks between a .docx's elements are not text.
            const bool visible = parent == Role::Text || (m_format == Format::Odt && parent == Role::Paragraph);
            if (visible)
                paragraphs.back().push_back(
                    Piece{begin, offset, reader.text().toString(), parent == Role::Text ? textTagEnd : -1});
            else if (m_format == Format::Odt)
                addBreak(); // text of a note's mark, a field's display and the like
            break;
        }
        default: break;
        }
    }
    if (reader.hasError()) {
        m_edits.clear();
        if (error)
            *error = QStringLiteral("red %1, kolona %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        return false;
    }
    return true;
}

void PartFiller::fillParagraph(std::vector<Piece> &pieces)
{
    // The paragraph's visible text, breaks as line feeds, and where each piece begins in it.
    QString visible;
    std::vector<qsizetype> starts;
    starts.reserve(pieces.size());
    for (const Piece &piece : pieces) {
        starts.push_back(visible.size());
        if (piece.begin < 0)
            visible += u'\n';
        else
            visible += piece.text;
    }
    if (!visible.contains(QLatin1String("{{")))
        return;

    struct Match
    {
        qsizetype begin, end; // [begin, end) in `visible`
        QString value;
    };
    std::vector<Match> matches;
    for (qsizetype from = 0;;) {
        const qsizetype open = visible.indexOf(QLatin1String("{{"), from);
        if (open < 0)
            break;
        const qsizetype close = visible.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0)
            break;
        const QStringView inner = QStringView(visible).mid(open + 2, close - open - 2);
        if (inner.contains(u'{') || inner.contains(u'}') || inner.contains(u'\n')) {
            from = open + 1;
            continue;
        }
        const auto value = m_values.constFind(inner.trimmed().toString());
        if (value == m_values.constEnd()) {
            const QString written = visible.mid(open, close + 2 - open);
            if (!m_unknown.contains(written))
                m_unknown << written;
        } else {
            matches.push_back({open, close + 2, cleanValue(*value)});
        }
        from = close + 2;
    }

    // From the last field back, so that the offsets of the earlier ones in
    // their pieces still hold: a piece only changes after a field's start.
    auto pieceAt = [&starts](qsizetype position) {
        return qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
    };
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const qsizetype first = pieceAt(match->begin);
        const qsizetype last = pieceAt(match->end - 1);
        const qsizetype offset = match->begin - starts[first];
        QString &firstText = pieces[first].text;
        if (first == last) {
            firstText.replace(offset, match->end - match->begin, match->value);
        } else {
            firstText.truncate(offset);
            firstText += match->value;
            for (qsizetype i = first + 1; i < last; ++i)
                pieces[i].text.clear();
            pieces[last].text.remove(0, match->end - starts[last]);
        }
        for (qsizetype i = first; i <= last; ++i)
            pieces[i].changed = true;
    }

    qsizetype lastTag = -1;
    for (const Piece &piece : pieces) {
        if (!piece.changed)
            continue;
        m_edits.push_back({piece.begin, piece.end, escaped(piece.text)});
        // A .docx drops a w:t's outer blanks unless told to keep them.
        if (piece.tagEnd >= 0 && piece.tagEnd != lastTag) {
            m_edits.push_back({piece.tagEnd, piece.tagEnd, QStringLiteral(" xml:space=\"preserve\"")});
            lastTag = piece.tagEnd;
        }
    }
}

// The parts that hold the document's text.
bool isTextPart(Format format, const QString &name)
{
    static const QRegularExpression docxPart(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    if (format == Format::Docx)
        return docxPart.match(name).hasMatch();
    return name == u"content.xml" || name == u"styles.xml";
}

struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

enum class ReadOutcome { Ok, TooLarge, Damaged };

ReadOutcome readEntry(zip_t *archive, zip_uint64_t index, QByteArray &bytes)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return ReadOutcome::Damaged;
    bytes.clear();
    char buffer[64 * 1024];
    // The declared size may lie: the reading stops past the limit whatever it says.
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return ReadOutcome::Damaged;
        if (got == 0)
            return ReadOutcome::Ok;
        if (bytes.size() + got > MaxEntrySize)
            return ReadOutcome::TooLarge;
        bytes.append(buffer, got);
    }
}

QString tooLarge(const QString &templatePath, const QString &entry)
{
    return QStringLiteral("Sablon \"%1\" nije upotrebljen: njegov deo \"%2\" bi se raspakovao u vise od %3 MB, sto "
                          "nijedan dokument nema (ostecena ili zlonamerna arhiva).")
        .arg(QDir::toNativeSeparators(templatePath), entry)
        .arg(MaxEntrySize >> 20);
}

QString kindName(Format format)
{
    return format == Format::Docx ? QStringLiteral("Word dokument (.docx)")
                                  : QStringLiteral("OpenDocument tekst (.odt)");
}

// Copies the template to `partial`, beside the target, so that libzip can
// rewrite the copy's text parts and leave every other entry as it was.
bool copyFile(const QString &source, QFile &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return target.flush();
        if (target.write(buffer, got) != got)
            return false;
    }
}

} // namespace

Format formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"docx")
        return Format::Docx;
    if (suffix == u"odt")
        return Format::Odt;
    return Format::Other;
}

bool fillPart(QByteArray &xml, Format format, const QHash<QString, QString> &values, QStringList &unknown,
              QString *error)
{
    return PartFiller(format, values, unknown).run(xml, error);
}

Result fill(const QString &templatePath, const QString &targetPath, const QHash<QString, QString> &values)
{
    Result result;
    const Format format = formatOf(templatePath);
    const QString shownTemplate = QDir::toNativeSeparators(templatePath);
    const QString shownTarget = QDir::toNativeSeparators(targetPath);
    if (format == Format::Other) {
        result.error = QStringLiteral("Sablon \"%1\" nije .docx ni .odt dokument, pa se njegova polja ne popunjavaju.")
                           .arg(shownTemplate);
        return result;
    }
    if (QFileInfo::exists(targetPath)) {
        result.error = QStringLiteral("Dokument \"%1\" vec postoji; nije promenjen.").arg(shownTarget);
        return result;
    }
    const QString notWritten = QStringLiteral("Dokument \"%1\" ne moze da se zapise u svoj folder.").arg(shownTarget);

    QTemporaryFile partial(QFileInfo(targetPath).absolutePath() + QStringLiteral("/.vestara-XXXXXX.tmp"));
    if (!partial.open()) {
        result.error = notWritten;
        return result;
    }
    if (!copyFile(templatePath, partial)) {
        result.error = QStringLiteral("Sablon \"%1\" ne moze da se procita.").arg(shownTemplate);
        return result;
    }
    partial.close();
    // The document is the user's to edit: the template's permissions, and
    // writable by its owner (libzip keeps them when it replaces the copy).
    partial.setPermissions(QFileInfo(templatePath).permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    int code = 0;
    Archive archive(zip_open(QFile::encodeName(partial.fileName()).constData(), 0, &code));
    if (!archive) {
        result.error = QStringLiteral("Sablon \"%1\" nije ispravan %2: datoteka nije zip arhiva tog oblika.")
                           .arg(shownTemplate, kindName(format));
        return result;
    }

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<std::pair<zip_uint64_t, QByteArray>> parts;
    bool mainPart = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(MaxEntrySize)) {
            result.error = tooLarge(templatePath, name);
            return result;
        }
        if (!isTextPart(format, name))
            continue;
        mainPart = mainPart || name == (format == Format::Docx ? u"word/document.xml" : u"content.xml");
        parts.emplace_back(zip_uint64_t(i), QByteArray());
    }
    if (!mainPart) {
        result.error =
            QStringLiteral("Sablon \"%1\" nije ispravan %2: u njemu nema dela \"%3\" sa tekstom dokumenta.")
                .arg(shownTemplate, kindName(format),
                     format == Format::Docx ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml"));
        return result;
    }

    for (auto &[index, bytes] : parts) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), index, 0));
        switch (readEntry(archive.get(), index, bytes)) {
        case ReadOutcome::TooLarge: result.error = tooLarge(templatePath, name); return result;
        case ReadOutcome::Damaged:
            result.error = QStringLiteral("Sablon \"%1\" je ostecen: deo \"%2\" ne moze da se raspakuje.")
                               .arg(shownTemplate, name);
            return result;
        case ReadOutcome::Ok: break;
        }
        const QByteArray original = bytes;
        QString xmlError;
        if (!fillPart(bytes, format, values, result.unknownFields, &xmlError)) {
            result.error = QStringLiteral("Sablon \"%1\" je ostecen: deo \"%2\" nije ispravan XML (%3).")
                               .arg(shownTemplate, name, xmlError);
            return result;
        }
        if (bytes == original)
            continue; // no field in it: the entry is copied as it is
        // The buffer lives in `parts` until the archive is closed.
        zip_source_t *source = zip_source_buffer(archive.get(), bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const bool replaced = source && zip_file_replace(archive.get(), index, source, 0) == 0;
        if (!replaced)
            zip_source_free(source); // the archive owns it only once it is in
        if (!replaced || zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 0) != 0) {
            result.error = notWritten;
            return result;
        }
    }

    // libzip writes the archive to a file of its own beside the copy and renames it over the copy.
    if (zip_close(archive.get()) != 0) {
        result.error = notWritten;
        return result;
    }
    archive.release();
    // A rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(partial.fileName(), targetPath)) {
        result.error = notWritten;
        return result;
    }
    partial.setAutoRemove(false);
    result.ok = true;
    return result;
}

} // namespace TemplateFill

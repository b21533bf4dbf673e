#include "TemplateFill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <memory>
#include <vector>

namespace TemplateFill {

namespace {

const QString WordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString OdtTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString XmlNs = QStringLiteral("http://www.w3.org/XML/1998/namespace");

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

// One event of the XML, kept so that the whole part can be written again
// after its paragraphs have been filled.
struct Token
{
    QXmlStreamReader::TokenType type = QXmlStreamReader::NoToken;
    QString name; // the qualified name as written; a PI's target; a DTD's text
    QString text; // characters, a comment, a PI's data
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;
    bool cdata = false;
};

// A stretch of a paragraph's visible text: the characters of one token, or
// a break that no field may span.
struct Piece
{
    qsizetype token = -1; // -1: a break
    qsizetype element = -1; // the start of the element holding the text (a .docx w:t)
};

QString cleanValue(QString value)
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

class PartFiller
{
public:
    PartFiller(Format format, const QHash<QString, QString> &values, QStringList &unknown)
        : m_format(format), m_values(values), m_unknown(unknown)
    {
    }

    bool run(QByteArray &xml, QString *error)
    {
        if (!read(xml, error))
            return false;
        xml = write();
        return true;
    }

private:
    bool read(const QByteArray &xml, QString *error);
    void fillParagraph(const std::vector<Piece> &pieces);
    QByteArray write() const;

    Format m_format;
    const QHash<QString, QString> &m_values;
    QStringList &m_unknown;
    std::vector<Token> m_tokens;
    QString m_version;
    bool m_standalone = false;
    bool m_declared = false;
};

bool PartFiller::read(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    struct Open
    {
        Role role;
        qsizetype token;
    };
    std::vector<Open> elements;
    std::vector<std::vector<Piece>> paragraphs; // innermost last

    auto addBreak = [&paragraphs] {
        if (!paragraphs.empty() && !paragraphs.back().empty() && paragraphs.back().back().token >= 0)
            paragraphs.back().push_back(Piece{});
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        Token token;
        token.type = type;
        switch (type) {
        case QXmlStreamReader::StartDocument:
            m_declared = !reader.documentVersion().isEmpty();
            m_version = reader.documentVersion().toString();
            m_standalone = reader.isStandaloneDocument();
            continue;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            continue;
        case QXmlStreamReader::StartElement: {
            token.name = reader.qualifiedName().toString();
            token.attributes = reader.attributes();
            token.namespaces = reader.namespaceDeclarations();
            const Role role = roleOf(m_format, reader.namespaceUri(), reader.name());
            if (role == Role::Paragraph) {
                addBreak(); // a paragraph inside another (a text box) splits the outer one's text
                paragraphs.emplace_back();
            } else if (role == Role::Break) {
                addBreak();
            }
            elements.push_back({role, qsizetype(m_tokens.size())});
            break;
        }
        case QXmlStreamReader::EndElement:
            token.name = reader.qualifiedName().toString();
            if (!elements.empty()) {
                if (elements.back().role == Role::Paragraph) {
                    fillParagraph(paragraphs.back());
                    paragraphs.pop_back();
                }
                elements.pop_back();
            }
            break;
        case QXmlStreamReader::Characters: {
            token.text = reader.text().toString();
            token.cdata = reader.isCDATA();
            if (paragraphs.empty() || elements.empty())
                break;
            const Open &parent = elements.back();
            // In an .odt the paragraph itself holds text; in a .docx only w:t does,
            // and the blanks between a .docx's elements are not text.
            const bool visible = parent.role == Role::Text || (m_format == Format::Odt && parent.role == Role::Paragraph);
            if (visible)
                paragraphs.back().push_back(Piece{qsizetype(m_tokens.size()), parent.token});
            else if (m_format == Format::Odt)
                addBreak(); // text of a note's mark, a field's display and the like
            break;
        }
        case QXmlStreamReader::Comment:
            token.text = reader.text().toString();
            break;
        case QXmlStreamReader::DTD:
            token.name = reader.text().toString();
            break;
        case QXmlStreamReader::EntityReference:
            token.name = reader.name().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            token.name = reader.processingInstructionTarget().toString();
            token.text = reader.processingInstructionData().toString();
            break;
        }
        m_tokens.push_back(std::move(token));
    }
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("red %1, kolona %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        return false;
    }
    return true;
}

void PartFiller::fillParagraph(const std::vector<Piece> &pieces)
{
    // The paragraph's visible text, breaks as line feeds, and where each piece begins in it.
    QString visible;
    std::vector<qsizetype> starts;
    starts.reserve(pieces.size());
    for (const Piece &piece : pieces) {
        starts.push_back(visible.size());
        if (piece.token < 0)
            visible += u'\n';
        else
            visible += m_tokens[piece.token].text;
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
        QString &firstText = m_tokens[pieces[first].token].text;
        if (first == last) {
            firstText.replace(offset, match->end - match->begin, match->value);
        } else {
            firstText.truncate(offset);
            firstText += match->value;
            for (qsizetype i = first + 1; i < last; ++i)
                m_tokens[pieces[i].token].text.clear();
            m_tokens[pieces[last].token].text.remove(0, match->end - starts[last]);
        }
        // A .docx drops a w:t's outer blanks unless told to keep them.
        if (m_format == Format::Docx) {
            for (qsizetype i = first; i <= last; ++i) {
                QXmlStreamAttributes &attributes = m_tokens[pieces[i].element].attributes;
                if (!attributes.hasAttribute(QStringLiteral("xml:space")) &&
                    !attributes.hasAttribute(XmlNs, QStringLiteral("space")))
                    attributes.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            }
        }
    }
}

QByteArray PartFiller::write() const
{
    QByteArray out;
    out.reserve(1024);
    QXmlStreamWriter writer(&out);
    if (m_declared && m_standalone)
        writer.writeStartDocument(m_version, true);
    else if (m_declared)
        writer.writeStartDocument(m_version);
    for (const Token &token : m_tokens) {
        switch (token.type) {
        case QXmlStreamReader::StartElement:
            // Names go out as written: prefixes are kept, since attributes
            // such as mc:Ignorable name them.
            writer.writeStartElement(token.name);
            for (const QXmlStreamNamespaceDeclaration &ns : token.namespaces)
                writer.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                            : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            for (const QXmlStreamAttribute &attribute : token.attributes)
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (token.cdata)
                writer.writeCDATA(token.text);
            else
                writer.writeCharacters(token.text);
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(token.text);
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(token.name);
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(token.name);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(token.name, token.text);
            break;
        default:
            break;
        }
    }
    return out;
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
    return format == Format::Docx ? QStringLiteral("Word dokument (.docx)") : QStringLiteral("OpenDocument tekst (.odt)");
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
        result.error = QStringLiteral("Sablon \"%1\" nije ispravan %2: u njemu nema dela \"%3\" sa tekstom dokumenta.")
                           .arg(shownTemplate, kindName(format),
                                format == Format::Docx ? QStringLiteral("word/document.xml")
                                                       : QStringLiteral("content.xml"));
        return result;
    }

    for (auto &[index, bytes] : parts) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), index, 0));
        switch (readEntry(archive.get(), index, bytes)) {
        case ReadOutcome::TooLarge:
            result.error = tooLarge(templatePath, name);
            return result;
        case ReadOutcome::Damaged:
            result.error =
                QStringLiteral("Sablon \"%1\" je ostecen: deo \"%2\" ne moze da se raspakuje.").arg(shownTemplate, name);
            return result;
        case ReadOutcome::Ok:
            break;
        }
        QString xmlError;
        if (!fillPart(bytes, format, values, result.unknownFields, &xmlError)) {
            result.error = QStringLiteral("Sablon \"%1\" je ostecen: deo \"%2\" nije ispravan XML (%3).")
                               .arg(shownTemplate, name, xmlError);
            return result;
        }
        // The buffer lives in `parts` until the archive is closed.
        zip_source_t *source = zip_source_buffer(archive.get(), bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_replace(archive.get(), index, source, 0) != 0 ||
            zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 0) != 0) {
            zip_source_free(source);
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

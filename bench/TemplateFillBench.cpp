// Times filling a 50-page template's fields, as "Dokument..." does for a
// filing, in a .docx and an .odt. The templates are generated: 50 pages of
// paragraphs written as a word processor writes them (every run with its
// own formatting, fields split over runs, a table, a header, an image that
// is copied as it is).
//
//   vestara-bench-templatefill [--runs N] [--keep FOLDER]
#include "documents/TemplateFill.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Fifty pages of five paragraphs make 250 paragraphs; with a table after the fourth paragraph of
// each page, that is 50 tables of three rows each.
constexpr int Pages = 50;
constexpr int ParagraphsPerPage = 5;

const QByteArray Lorem = "Na osnovu clana 17. Zakona o parnicnom postupku podnosimo ovaj podnesak i predlazemo "
                         "da sud po sprovedenom postupku donese odluku kojom ce u celosti usvojiti tuzbeni zahtev";

// One archive member: its path inside the zip, its bytes, and whether it is stored as it is
// instead of deflated.
struct Entry
{
    QByteArray name, data;
    bool stored = false;
};

// Writes the entries in list order to a new or truncated zip; returns false when the archive
// cannot be opened, a member cannot be added, or zip_close, where libzip writes the file, fails.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry &e : entries) {
        // A freep of 0 leaves the buffer owned by the entry; libzip reads it only at zip_close,
        // and the entries list outlives the whole call.
        zip_source_t *source = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.constData(), source, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only when it succeeds, so on failure the source is
        // freed here and the archive is discarded without being written.
        if (index < 0)
            return zip_source_free(source), zip_discard(archive), false;
        // Compression is set per member: only entries marked stored, such as the odt's mimetype,
        // skip deflate.
        zip_set_file_compression(archive, zip_uint64_t(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(archive) == 0;
}

QByteArray image()
{
    // 256 KiB of pseudorandom words from a fixed seed: the same bytes in every run, and they
    // barely shrink under deflate, so the package carries a sizable member.
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(27);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

// One run with its own font, size and language properties, as a word processor writes every run;
// bold adds a bold element to its properties.
QByteArray docxRun(const QByteArray &text, bool bold = false)
{
    return "<w:r w:rsidR=\"00A1B2C3\"><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>" +
           QByteArray(bold ? "<w:b/>" : "") +
           "<w:sz w:val=\"24\"/><w:lang w:val=\"sr-Latn-RS\"/></w:rPr><w:t "
           "xml:space=\"preserve\">" +
           text + "</w:t></w:r>";
}

QByteArray docxParagraph(int n)
{
    QByteArray p = "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00A1B2C3\"><w:pPr><w:spacing w:after=\"120\"/>"
                   "<w:jc w:val=\"both\"/></w:pPr>";
    // The placeholders break inside their names, across runs whose formatting differs (the middle
    // run is bold), so filling has to join text over run boundaries before it can match a field.
    p += docxRun("Tuzilac {{Klijent.I") + docxRun("me}} {{Klijent.", true) + docxRun("Prezime}}, iz mesta ");
    // Spell-check markers sit between runs around a field that lies whole in its own run.
    p += "<w:proofErr w:type=\"spellStart\"/>" + docxRun("{{Klijent.Adresa}}") + "<w:proofErr w:type=\"spellEnd\"/>";
    p += docxRun(", u predmetu {{Predmet.Poslovni_broj}} pred sudom {{Predmet.Nadlezni_sud}}. ");
    for (int i = 0; i < 3; ++i)
        p += docxRun(Lorem + ' ', i == 1);
    // The last paragraph of each page (n = 4, 9, 14, ...) ends with a page break, giving 50 breaks
    // over 250 paragraphs.
    if (n % ParagraphsPerPage == ParagraphsPerPage - 1)
        p += "<w:r><w:br w:type=\"page\"/></w:r>";
    return p + "</w:p>";
}

QList<Entry> docx()
{
    const QByteArray ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + ns + "><w:body>";
    for (int i = 0; i < Pages * ParagraphsPerPage; ++i) {
        body += docxParagraph(i);
        // After each page's paragraph with i % 5 == 3 comes a two-column table whose rows hold a
        // field's name and its placeholder.
        if (i % ParagraphsPerPage == 3) {
            body += "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr>";
            for (const char *field : {"Predmet.Sudija", "Predmet.Suprotna_strana", "Sledece_rociste"})
                body += "<w:tr><w:tc><w:p>" + docxRun(field) + "</w:p></w:tc><w:tc><w:p>" +
                        docxRun(QByteArray("{{") + field + "}}") + "</w:p></w:tc></w:tr>";
            body += "</w:tbl>";
        }
    }
    // The header is referenced as rId2, which the document's relationships member below maps to
    // header1.xml.
    body += "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
            "</w:sectPr></w:body></w:document>";
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr " + ns + "><w:p>" +
                              docxRun("{{Predmet.Poslovni_broj}} - {{Danas}}") + "</w:p></w:hdr>";
    // main reports the size of entries[3], so word/document.xml has to stay the fourth member of
    // this list.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/><Override "
         "PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/><Override "
         "PartName=\"/word/header1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {"word/_rels/document.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
         "Target=\"header1.xml\"/></Relationships>"},
        {"word/document.xml", body},
        {"word/header1.xml", header},
        {"word/media/image1.png", image()},
    };
}

QList<Entry> odt()
{
    const QByteArray ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                          "office:version=\"1.3\"";
    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + ns +
                         "><office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
                         "<style:text-properties fo:font-weight=\"bold\"/></style:style><style:style "
                         "style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
                         "fo:break-before=\"page\"/></style:style></office:automatic-styles><office:body><office:text>";
    for (int i = 0; i < Pages * ParagraphsPerPage; ++i) {
        // The paragraph that starts each page takes style P1, whose break-before gives the page
        // count; its placeholders break across a bold span just as they do in the docx.
        content += QByteArray(i % ParagraphsPerPage == 0 ? "<text:p text:style-name=\"P1\">" : "<text:p>") +
                   "Tuzilac {{Klijent.I<text:span text:style-name=\"T1\">me}} {{Klijent.</text:span>Prezime}}, iz "
                   "mesta <text:span>{{Klijent.Adresa}}</text:span>, u predmetu {{Predmet.Poslovni_broj}} pred "
                   "sudom {{Predmet.Nadlezni_sud}}. " +
                   Lorem + " <text:span text:style-name=\"T1\">" + Lorem + "</text:span> " + Lorem + "</text:p>";
        if (i % ParagraphsPerPage == 3) {
            // Each table takes its name from its paragraph index (T3, T8, T13, ...), so no two
            // tables share one.
            content += "<table:table table:name=\"T" + QByteArray::number(i) +
                       "\"><table:table-column table:number-columns-repeated=\"2\"/>";
            for (const char *field : {"Predmet.Sudija", "Predmet.Suprotna_strana", "Sledece_rociste"})
                content += QByteArray("<table:table-row><table:table-cell><text:p>") + field +
                           "</text:p></table:table-cell><table:table-cell><text:p>{{" + field +
                           "}}</text:p></table:table-cell></table:table-row>";
            content += "</table:table>";
        }
    }
    content += "</office:text></office:body></office:document-content>";
    const QByteArray styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles " + ns +
                              "><office:master-styles><style:master-page style:name=\"Standard\"><style:header>"
                              "<text:p>{{Predmet.Poslovni_broj}} - {{Danas}}</text:p></style:header>"
                              "</style:master-page></office:master-styles></office:document-styles>";
    // mimetype comes first and stored as ODF packaging expects; content.xml has to stay
    // entries[2], the member whose size main reports.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.text", true},
        {"META-INF/manifest.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
         "<manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/><manifest:file-entry "
         "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/><manifest:file-entry "
         "manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/><manifest:file-entry "
         "manifest:full-path=\"Pictures/image1.png\" manifest:media-type=\"image/png\"/></manifest:manifest>"},
        {"content.xml", content},
        {"styles.xml", styles},
        {"Pictures/image1.png", image()},
    };
}

// The values carry letters outside ASCII and XML-special characters such as &, < and >, so the
// fill has to encode and escape what it writes.
QHash<QString, QString> values()
{
    return {{"Klijent.Ime", "Đorđe"},
            {"Klijent.Prezime", "Šćekić"},
            {"Klijent.Adresa", "Njegoševa 5, Niš"},
            {"Predmet.Poslovni_broj", "P 123/2026"},
            {"Predmet.Nadlezni_sud", "Osnovni sud u Nišu"},
            {"Predmet.Sudija", "Žarko Čolić"},
            {"Predmet.Suprotna_strana", "Perić & sinovi <d.o.o.>"},
            {"Sledece_rociste", "18.12.2026. u 09:00"},
            {"Danas", "15.12.2026."}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // By default there are 7 warm fills after the cold one, and the files go to a temporary folder
    // removed on exit.
    int runs = 7;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == "--keep" && i + 1 < args.size())
            keep = args[++i];
    }
    QTemporaryDir dir;
    // With --keep, the given folder is created if needed and holds the template and the cold
    // fill's output, and the temporary folder goes unused.
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    QDir().mkpath(folder);

    // Beside the time the user waits, the processor time the fill took: on a
    // busy machine the first grows, the second stays.
    std::printf("%-28s | %9s | %9s | %11s | %10s | %s\n", "fill a 50-page template", "cold ms", "warm ms",
                "warm cpu ms", "part KB", "goal");
    bool met = true;
    for (const auto &[suffix, entries] :
         {std::pair{QStringLiteral("docx"), docx()}, std::pair{QStringLiteral("odt"), odt()}}) {
        const QString source = QDir(folder).filePath("sablon-50." + suffix);
        QFile::remove(source);
        if (!writeZip(source, entries)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
            return 1;
        }
        QList<double> times, cpu;
        // Each suffix gets runs + 1 fills: run 0 is the cold one and runs 1 to runs are the warm
        // ones, each written under its own target name.
        for (int run = 0; run <= runs; ++run) {
            const QString target = QDir(folder).filePath(QStringLiteral("popunjen-%1.%2").arg(run).arg(suffix));
            QFile::remove(target);
            QElapsedTimer timer;
            // std::clock counts this process's processor time; it is read around the same call as
            // the wall timer.
            const std::clock_t cpuStart = std::clock();
            timer.start();
            const TemplateFill::Result result = TemplateFill::fill(source, target, values());
            times << timer.nsecsElapsed() / 1e6;
            cpu << double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
            // A failed fill prints its error and ends the bench with exit code 1.
            if (!result.ok) {
                std::fprintf(stderr, "%s\n", qPrintable(result.error));
                return 1;
            }
            // Only the cold fill's output is kept, and only with --keep; every other output is
            // removed as soon as it has been written.
            if (run > 0 || keep.isEmpty())
                QFile::remove(target);
        }
        // The cold time and its processor time come out before sorting, so the warm figures are
        // medians of runs 1 to runs; with 7 runs that is index 3 of seven sorted values.
        const double cold = times.takeFirst();
        cpu.takeFirst();
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        const double warm = times[times.size() / 2];
        // For exit code 0, the cold and warm wall times of both formats must stay under 200 ms;
        // otherwise main returns 2, and processor time plays no part in this.
        met = met && cold < 200 && warm < 200;
        // Part KB is the size of the main XML member, document.xml for the docx and content.xml
        // for the odt, in whole kilobytes rounded down.
        std::printf("%-28s | %9.1f | %9.1f | %11.1f | %10lld | < 200 ms\n",
                    qPrintable("." + suffix + " (" + QString::number(Pages) + " pages)"), cold, warm,
                    cpu[cpu.size() / 2], qlonglong(entries[suffix == "docx" ? 3 : 2].data.size() / 1024));
    }
    return met ? 0 : 2;
}

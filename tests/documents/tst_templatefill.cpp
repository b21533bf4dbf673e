// Filling a template's fields: paragraphs whose fields are split over runs,
// the real templates in templates/ (made with LibreOffice), what is refused,
// and the filled documents read back by LibreOffice itself.
#include "DocumentFixture.h"
#include "ZipFiles.h"
#include "documents/TemplateFill.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace DocumentTest;
using TemplateFill::Format;

namespace {

// Ends in a slash, so template names are appended directly.
const QString Templates = QStringLiteral(VESTARA_SOURCE_DIR "/tests/documents/templates/");

// Predmet.Broj has no entry, so {{Predmet.Broj}} in the templates is reported as unknown; Naziv
// and Suprotna_strana carry markup characters and quotes, and Telefon is empty, to test escaping
// and empty values.
QHash<QString, QString> values()
{
    return {
        {"Klijent.Ime", "Đorđe"},
        {"Klijent.Prezime", "Šćekić"},
        {"Klijent.Naziv", "Perić & sinovi <d.o.o.>"},
        {"Klijent.Adresa", "Njegoševa 5, Niš"},
        {"Klijent.Telefon", ""},
        {"Predmet.Poslovni_broj", "P 123/2026"},
        {"Predmet.Naziv", "Naknada štete"},
        {"Predmet.Datum_formiranja", "01.02.2026."},
        {"Predmet.Sudija", "Žarko Čolić"},
        {"Predmet.Nadlezni_sud", "Osnovni sud u Nišu"},
        {"Predmet.Suprotna_strana", "\"Džin\" d.o.o."},
        {"Podnesak.Ime_podneska", "Tužba"},
        {"Podnesak.Datum_kreiranja", "15.12.2026."},
        {"Danas", "15.12.2026."},
        {"Sledece_rociste", "18.12.2026. u 09:00"},
        {"Klijent.Ziro_racun", "160-1\n\t23\x07-45"}, // a line break and a control character
    };
}

// The runs of each paragraph as the reader meets them. A .docx: each w:t,
// marked by its run's formatting (*bold*, _italic_, ~language~), "|" between
// them, a tab as "\t". An .odt: the paragraph's text, each span as [style:text].
QStringList paragraphs(const QByteArray &xml, Format format)
{
    // Only local names are compared, so w:p and text:p both count as "p" and text:h as "h".
    QStringList found;
    QXmlStreamReader reader(xml);
    // One entry per open paragraph (a text box's paragraph sits inside another's run).
    QList<QStringList> docxItems;
    // current holds one string per open paragraph; its being non-empty is what marks being inside
    // a paragraph, and elements outside any paragraph are skipped.
    QStringList current;
    QString marks, text;
    bool inText = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isStartElement()) {
            if (name == u"p" || name == u"h") {
                current << QString();
                docxItems << QStringList();
            } else if (current.isEmpty()) {
                continue;
            } else if (format == Format::Docx) {
                // A new run clears the marks, and each b, i or lang met inside it adds one, so the
                // marks of a run's w:rPr apply to each of its w:t.
                if (name == u"r")
                    marks.clear();
                else if (name == u"b")
                    marks += u'*';
                else if (name == u"i")
                    marks += u'_';
                else if (name == u"lang")
                    marks += u'~';
                else if (name == u"t")
                    inText = true, text.clear();
                else if (name == u"tab")
                    docxItems.last() << "\t";
            } else if (name == u"span") {
                // A span opens as "[style:" and its end adds "]", so an emptied span reads as
                // "[T1:]".
                current.last() += u'[' + reader.attributes().value("text:style-name").toString() + u':';
            } else if (name == u"s") {
                // text:s becomes a single space; its count attribute is not read.
                current.last() += u' ';
            }
        } else if (reader.isEndElement()) {
            if (name == u"p" || name == u"h") {
                // A paragraph is recorded when it ends, so a text box's inner paragraph is
                // recorded before the one that holds it.
                found << (format == Format::Docx ? docxItems.takeLast().join(u'|') : current.last());
                current.removeLast();
            } else if (format == Format::Docx && name == u"t") {
                // Marks wrap the text and close in reverse order: a run marked bold then italic
                // with "x" gives "*_x_*", and an empty bold run gives "**".
                QString reversed = marks;
                std::reverse(reversed.begin(), reversed.end());
                docxItems.last() << marks + text + reversed;
                inText = false;
            } else if (format == Format::Odt && name == u"span") {
                current.last() += u']';
            }
        } else if (reader.isCharacters() && !current.isEmpty()) {
            // In an .odt all text inside a paragraph counts; in a .docx only text inside w:t, so
            // tabs appear only through w:tab.
            if (format == Format::Odt)
                current.last() += reader.text();
            else if (inText)
                text += reader.text();
        }
    }
    // A read error comes back as the only entry, so a failed comparison prints the reason.
    if (reader.hasError())
        return {QStringLiteral("not well formed: ") + reader.errorString()};
    return found;
}

QByteArray docx(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "</w:body></w:document>";
}

// Wraps a body in office:document-content, office:body and office:text, with the office and text
// namespaces declared.
QByteArray odt(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>";
}

// The text that LibreOffice reads from each document, by one headless run.
QHash<QString, QString> textByLibreOffice(const QStringList &documents, const QString &folder)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // qFail records a failure but does not leave the calling test, so no texts are returned and
    // the caller's checks fail too.
    if (soffice.isEmpty()) {
        QTest::qFail("soffice is missing: scripts/setup.sh installs libreoffice-writer-nogui", __FILE__, __LINE__);
        return {};
    }
    QProcess office;
    office.setWorkingDirectory(folder);
    // One headless run converts every document to UTF-8 text in folder/txt, using a profile kept
    // inside folder rather than the user's own.
    office.start(soffice,
                 QStringList{QStringLiteral("-env:UserInstallation=file://") + folder + "/profile", "--headless",
                             "--norestore", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", folder + "/txt"}
                     << documents);
    // Waits up to 180000 ms, then kills the process; the texts are read from whatever files exist
    // afterwards.
    if (!office.waitForFinished(180000))
        office.kill();
    QHash<QString, QString> texts;
    for (const QString &document : documents)
        texts.insert(document,
                     QString::fromUtf8(readFile(folder + "/txt/" + QFileInfo(document).completeBaseName() + ".txt")));
    return texts;
}

} // namespace

class TestTemplateFill : public QObject
{
    Q_OBJECT

private slots:
    void fieldsInAParagraph_data()
    {
        // format holds a Format as an int, converted back in the test; unknown lists the unknown
        // fields in the order fillPart reports them.
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("paragraph");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QStringList>("unknown");
        const int d = int(Format::Docx), o = int(Format::Odt);
        // The field spans three runs: the value goes into the first run, the bold middle run is
        // emptied but kept, and the third keeps " i" after the braces.
        QTest::newRow("split over three runs, the second bold")
            << d
            << QByteArray("<w:p><w:r><w:t>Za {{Kli</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>jent.</w:t></w:r>"
                          "<w:r><w:t>Ime}} i</w:t></w:r></w:p>")
            << "Za Đorđe|**| i" << QStringList();
        QTest::newRow("two fields in one run, blanks kept")
            << d << QByteArray("<w:p><w:r><w:t>{{Klijent.Ime}} {{Klijent.Prezime}}</w:t></w:r></w:p>") << "Đorđe Šćekić"
            << QStringList();
        // Blanks just inside the braces are allowed around the name.
        QTest::newRow("blanks inside the braces")
            << d << QByteArray("<w:p><w:r><w:t>{{ Danas }}</w:t></w:r></w:p>") << "15.12.2026." << QStringList();
        // The innermost pair {{Danas}} is the field; the outer braces stay as text.
        QTest::newRow("a brace more on each side")
            << d << QByteArray("<w:p><w:r><w:t>{{{Danas}}}</w:t></w:r></w:p>") << "{15.12.2026.}" << QStringList();
        // The w:tab splits the text, so "{{Danas" and "}}" never form a field.
        QTest::newRow("a tab ends a field")
            << d << QByteArray("<w:p><w:r><w:t>{{Danas</w:t><w:tab/><w:t>}}</w:t></w:r></w:p>") << "{{Danas|\t|}}"
            << QStringList();
        // "} }" is no closing pair, so nothing is filled.
        QTest::newRow("not closed") << d << QByteArray("<w:p><w:r><w:t>{{Danas} }</w:t></w:r></w:p>") << "{{Danas} }"
                                    << QStringList();
        QTest::newRow("an empty value") << d << QByteArray("<w:p><w:r><w:t>[{{Klijent.Telefon}}]</w:t></w:r></w:p>")
                                        << "[]" << QStringList();
        // & and < are escaped when written; the reader decodes them, so the text matches and the
        // part stays well formed.
        QTest::newRow("markup characters in the value")
            << d << QByteArray("<w:p><w:r><w:t>{{Klijent.Naziv}}</w:t></w:r></w:p>") << "Perić & sinovi <d.o.o.>"
            << QStringList();
        // "160-1\n\t23\x07-45" becomes "160-1  23-45": the line break and the tab each turn into a
        // space and the control character is dropped.
        QTest::newRow("a value on one line, without control characters")
            << d << QByteArray("<w:p><w:r><w:t>{{Klijent.Ziro_racun}}</w:t></w:r></w:p>") << "160-1  23-45"
            << QStringList();
        // Unknown fields stay as written and each name is reported once, in order of first
        // appearance, even when repeated.
        QTest::newRow("unknown fields are left and named once")
            << d << QByteArray("<w:p><w:r><w:t>{{Klijent.Imee}} {{Klijent.Imee}} {{X}}</w:t></w:r></w:p>")
            << "{{Klijent.Imee}} {{Klijent.Imee}} {{X}}" << QStringList{"{{Klijent.Imee}}", "{{X}}"};
        // The inner paragraph's {{Danas}} is filled, while "{{Dan" and "as}}" around the text box
        // are not joined into a field.
        QTest::newRow("a text box's paragraph does not join the text around it")
            << d
            << QByteArray("<w:p><w:r><w:t>{{Dan</w:t></w:r><w:r><w:pict><w:p><w:r><w:t>{{Danas}}</w:t></w:r></w:p>"
                          "</w:pict></w:r><w:r><w:t>as}}</w:t></w:r></w:p>")
            << "{{Dan|as}}" << QStringList();
        // The field's value is written before the span, which is emptied but keeps its style.
        QTest::newRow("odt: a span inside the field")
            << o << QByteArray("<text:p>{{Klijent.<text:span text:style-name=\"T1\">Ime</text:span>}}!</text:p>")
            << "Đorđe[T1:]!" << QStringList();
        // A heading counts as a paragraph; the field sits whole inside span T2 and is filled
        // there.
        QTest::newRow("odt: a field inside a span, in a heading")
            << o << QByteArray("<text:h><text:span text:style-name=\"T2\">{{Danas}}</text:span> x</text:h>")
            << "[T2:15.12.2026.] x" << QStringList();
        // Both nested spans are emptied but kept, closing as "[A:[B:]]".
        QTest::newRow("odt: nested spans")
            << o
            << QByteArray("<text:p>{{Klijent.<text:span text:style-name=\"A\">Pre<text:span "
                          "text:style-name=\"B\">zime</text:span></text:span>}}</text:p>")
            << "Šćekić[A:[B:]]" << QStringList();
        // The text:s element is a space, so the braces enclose "Dan as", which names no field.
        QTest::newRow("odt: an extra space ends a field")
            << o << QByteArray("<text:p>{{Dan<text:s/>as}}</text:p>") << "{{Dan as}}" << QStringList();
    }

    // Wraps the paragraph in a minimal part of its format, fills it in place and reads it back
    // with paragraphs().
    void fieldsInAParagraph()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, paragraph);
        QFETCH(QString, filled);
        QFETCH(QStringList, unknown);
        const Format f = Format(format);
        QByteArray xml = f == Format::Docx ? docx(paragraph) : odt(paragraph);
        QStringList seen;
        QString error;
        // fillPart rewrites xml in place; seen collects unknown field names and error the reason
        // for a refusal.
        QVERIFY2(TemplateFill::fillPart(xml, f, values(), seen, &error), qPrintable(error));
        const QStringList read = paragraphs(xml, f);
        QVERIFY2(!read.isEmpty(), xml.constData());
        // The outer paragraph is always the last one recorded.
        QCOMPARE(read.constLast(), filled);
        if (read.size() > 1) // a text box's paragraph, read before the one it sits in
            QCOMPARE(read.constFirst(), QString("15.12.2026."));
        QCOMPARE(seen, unknown);
    }

    // What Word needs to keep a run's blanks, and what it needs to read the
    // document at all: the declaration and every prefix as written.
    void aDocxPartKeepsItsFormAndItsBlanks()
    {
        // Declares the mc and w14 prefixes and uses a w14 attribute on the paragraph, so the
        // checks can see whether they come through untouched.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                         "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">"
                         "<w:body><w:p w14:paraId=\"1A\"><w:r><w:t>{{Klijent.Ime}}</w:t></w:r>"
                         "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t>x</w:t></w:r></w:p></w:body>"
                         "</w:document>";
        QStringList unknown;
        // The value " Ana " starts and ends with a blank; a null error pointer is accepted.
        QVERIFY(TemplateFill::fillPart(xml, Format::Docx, {{"Klijent.Ime", " Ana "}}, unknown, nullptr));
        QVERIFY2(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"), xml.constData());
        // The namespace declarations, the attribute order and the prefixes must come out character
        // for character.
        QVERIFY2(xml.contains("xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
                              "mc:Ignorable=\"w14\"><w:body><w:p w14:paraId=\"1A\">"),
                 xml.constData());
        // The filled run had no xml:space; it gains xml:space="preserve", so the blanks around Ana
        // remain part of the text.
        QVERIFY2(xml.contains("<w:t xml:space=\"preserve\"> Ana </w:t>"), xml.constData());
        QVERIFY2(xml.contains("<w:t>x</w:t>"), xml.constData()); // untouched runs stay as they were
    }

    void brokenXmlIsRefused()
    {
        // The w:t is not closed before w:r ends, so the part is not well formed.
        QByteArray xml = docx("<w:p><w:r><w:t>{{Danas}}</w:r></w:p>");
        const QByteArray before = xml;
        QStringList unknown;
        QString error;
        QVERIFY(!TemplateFill::fillPart(xml, Format::Docx, values(), unknown, &error));
        // The error names "red 2", the line after the declaration where docx() puts the body.
        QVERIFY(error.contains("red 2"));
        // A refused part is left unchanged byte for byte.
        QCOMPARE(xml, before);
    }

    // The templates of templates/: fields split over runs, bold inside a
    // field, in a table's cells, in the header and the footer.
    void realTemplates_data()
    {
        // parts lists the main text part first, then the parts holding the header and the footer.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QStringList>("header");
        // "~~" is an empty run with a language set, "_..._" an italic run and "**" an emptied bold
        // run; "telefon: []" shows the empty value, "{{Predmet.Broj}}" the unknown field, and ""
        // an empty paragraph.
        QTest::newRow("docx") << "sablon.docx" << int(Format::Docx)
                              << QStringList{"word/document.xml", "word/header1.xml", "word/footer1.xml"}
                              << QStringList{"Klijent: Đorđe Šćekić|~~|, |_Njegoševa 5, Niš_",
                                             "Poslovni broj: P 123/2026|**|",
                                             "Predmet: Naknada štete, formiran 01.02.2026.; sudija Žarko Čolić",
                                             "Podnesak: Tužba od 15.12.2026.",
                                             "Sledece rociste: 18.12.2026. u 09:00; telefon: []",
                                             "Oznaka: {{Predmet.Broj}}",
                                             "Sud",
                                             "Osnovni sud u Nišu",
                                             "Suprotna strana",
                                             "\"Džin\" d.o.o.|~~|",
                                             ""}
                              << QStringList{"Predmet P 123/2026, 15.12.2026.", "Stranka: Perić & sinovi <d.o.o.>"};
        // In an .odt the header and footer are read from styles.xml; emptied spans keep their
        // style names.
        QTest::newRow("odt") << "sablon.odt" << int(Format::Odt) << QStringList{"content.xml", "styles.xml"}
                             << QStringList{"Klijent: Đorđe Šćekić[T2:], [T3:Njegoševa 5, Niš]",
                                            "Poslovni broj: P 123/2026[T1:]",
                                            "Predmet: Naknada štete, formiran 01.02.2026.; sudija Žarko Čolić",
                                            "Podnesak: Tužba od 15.12.2026.",
                                            "Sledece rociste: 18.12.2026. u 09:00; telefon: []",
                                            "Oznaka: {{Predmet.Broj}}",
                                            "Sud",
                                            "Osnovni sud u Nišu",
                                            "Suprotna strana",
                                            "\"Džin\" d.o.o.[T2:]",
                                            ""}
                             << QStringList{"Predmet P 123/2026, 15.12.2026.", "Stranka: Perić & sinovi <d.o.o.>"};
    }

    void realTemplates()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, text);
        QFETCH(QStringList, header);
        const Format f = Format(format);
        QTemporaryDir dir;
        // The target takes the template's suffix: sablon.docx fills 40.docx.
        const QString target = dir.filePath("40." + QFileInfo(name).suffix());
        const TemplateFill::Result result = TemplateFill::fill(Templates + name, target, values());
        QVERIFY2(result.ok, qPrintable(result.error));
        // Predmet.Broj has no value, so it is the one unknown field reported.
        QCOMPARE(result.unknownFields, QStringList{"{{Predmet.Broj}}"});
        // Hidden is included so a leftover temporary file would show next to the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
        // Made from a private temporary file, it still has the template's permissions.
        const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // Only the bits in readable are compared: a template with 0444 gives a target with 0644,
        // the owner's write bit added.
        QCOMPARE(QFileInfo(target).permissions() & readable,
                 (QFileInfo(Templates + name).permissions() | QFile::ReadOwner | QFile::WriteOwner) & readable);

        // The archives are compared entry by entry; filled parts may differ, while every other
        // entry must keep its bytes and its compression method.
        const QList<ZipFiles::Entry> before = ZipFiles::entries(Templates + name);
        const QList<ZipFiles::Entry> after = ZipFiles::entries(target);
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].name, before[i].name); // the order too: an .odt's mimetype first, stored
            if (parts.contains(before[i].name))
                continue;
            QCOMPARE(after[i].data, before[i].data);
            QCOMPARE(after[i].method, before[i].method);
        }
        // The main part's paragraphs must match text; header and footer paragraphs are collected
        // together.
        QCOMPARE(paragraphs(ZipFiles::entry(target, parts[0]), f), text);
        QStringList headerAndFooter;
        for (const QString &part : parts.mid(1))
            headerAndFooter << paragraphs(ZipFiles::entry(target, part), f);
        // Empty paragraphs in header and footer are dropped before the comparison.
        headerAndFooter.removeAll(QString());
        QCOMPARE(headerAndFooter, header);
    }

    void filledDocumentsReadInLibreOffice()
    {
        QTemporaryDir dir;
        QStringList documents;
        for (const QString name : {"sablon.docx", "sablon.odt"}) {
            // Gives popunjen-docx.docx and popunjen-odt.odt, distinct base names, so LibreOffice's
            // two text outputs do not overwrite each other.
            const QString target =
                dir.filePath(QStringLiteral("popunjen-") + QFileInfo(name).suffix() + u'.' + QFileInfo(name).suffix());
            QVERIFY(TemplateFill::fill(Templates + name, target, values()).ok);
            documents << target;
        }
        const QHash<QString, QString> texts = textByLibreOffice(documents, dir.path());
        for (const QString &document : documents) {
            const QString text = texts.value(document);
            // LibreOffice joins a line's runs, so "Klijent: Đorđe Šćekić, Njegoševa 5, Niš" reads
            // across the emptied and the italic runs.
            for (const QString expected : {"Klijent: Đorđe Šćekić, Njegoševa 5, Niš", "Poslovni broj: P 123/2026",
                                           "sudija Žarko Čolić", "Osnovni sud u Nišu", "\"Džin\" d.o.o.",
                                           "Sledece rociste: 18.12.2026. u 09:00", "Oznaka: {{Predmet.Broj}}"})
                QVERIFY2(text.contains(expected), qPrintable(document + ":\n" + text));
            // No client field may be left unfilled in either document.
            QVERIFY2(!text.contains("{{Klijent"), qPrintable(text));
        }
    }

    void refused_data()
    {
        // name is the source file's name, its suffix choosing the kind; message is a part the
        // error text must contain.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an archive") << "tekst.docx"
                                        << "nije zip arhiva";
        QTest::newRow("an .odt that is a .docx") << "zamena.odt"
                                                 << "nema dela \"content.xml\"";
        QTest::newRow("no word/document.xml") << "bez-teksta.docx"
                                              << "nema dela \"word/document.xml\"";
        // One extra entry expands to a byte past TemplateFill::MaxEntrySize.
        QTest::newRow("a zip bomb") << "bomba.docx"
                                    << "vise od 64 MB";
        // document.xml expands past the limit while both size records of the archive are patched
        // to claim less.
        QTest::newRow("a zip bomb that hides its size") << "skrivena-bomba.docx"
                                                        << "vise od 64 MB";
        QTest::newRow("a header that is not XML") << "losa-glava.docx"
                                                  << "deo \"word/header1.xml\" nije ispravan XML";
        // nema.docx is never created, so reading it fails.
        QTest::newRow("no such template") << "nema.docx"
                                          << "ne moze da se procita";
        // Refused by its suffix, so its error need not name the path.
        QTest::newRow("not a template kind") << "sablon.doc"
                                             << "nije .docx ni .odt";
    }

    // Each row builds a faulty source in sources, then fill must fail with the message and leave
    // targets empty.
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir sources, targets;
        const QString source = sources.filePath(name);
        // The real template's entries, as name and data pairs, are the base for the broken
        // archives.
        const QList<ZipFiles::Entry> real = ZipFiles::entries(Templates + "sablon.docx");
        QList<QPair<QString, QByteArray>> content;
        for (const ZipFiles::Entry &e : real)
            content << qMakePair(e.name, e.data);
        // Both are plain text: one under a .docx name, one under a suffix of neither kind.
        if (name == "tekst.docx" || name == "sablon.doc") {
            writeFile(source, "obican tekst, nije arhiva");
        } else if (name == "zamena.odt") {
            // A .docx archive under an .odt name lacks content.xml.
            QFile::copy(Templates + "sablon.docx", source);
        } else if (name == "bez-teksta.docx") {
            content.removeIf([](const auto &e) { return e.first == "word/document.xml"; });
            QVERIFY(ZipFiles::write(source, content));
        } else if (name == "bomba.docx") {
            // Some 64 KB on disk that expand past the limit.
            content << qMakePair(QStringLiteral("word/media/image1.png"),
                                 QByteArray(TemplateFill::MaxEntrySize + 1, '\0'));
            QVERIFY(ZipFiles::write(source, content));
            // The archive stays under 1 MB, so the refusal has to come from the expanded size
            // rather than the file's size.
            QVERIFY(QFileInfo(source).size() < 1024 * 1024);
        } else if (name == "skrivena-bomba.docx") {
            // The text itself expands past the limit, while both of the
            // archive's records of its size say 1000 bytes.
            for (auto &e : content)
                if (e.first == "word/document.xml")
                    e.second.append(QByteArray(TemplateFill::MaxEntrySize, ' '));
            QVERIFY(ZipFiles::write(source, content));
            QByteArray bytes = readFile(source);
            const QByteArray entryName("word/document.xml");
            int patched = 0;
            // The two tuples are the ZIP local file header and central directory record
            // signatures, each with the offset of its 4-byte uncompressed size and of its file
            // name from the signature.
            for (const auto &[signature, sizeAt, nameAt] :
                 {std::tuple{QByteArray("PK\x03\x04", 4), 22, 30}, std::tuple{QByteArray("PK\x01\x02", 4), 24, 46}}) {
                // Every occurrence of the signature is tried; only records whose name field starts
                // with word/document.xml are patched.
                for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
                    if (bytes.mid(at + nameAt, entryName.size()) != entryName)
                        continue;
                    const char small[4] = {char(0xe8), char(0x03), 0, 0};
                    // Exactly 4 bytes are replaced, so the archive's length and every other offset
                    // stay the same.
                    bytes.replace(at + sizeAt, 4, small, 4);
                    ++patched;
                }
            }
            // Exactly two records, one of each kind, must have been patched; any other count means
            // the archive did not have the expected layout.
            QCOMPARE(patched, 2);
            writeFile(source, bytes);
        } else if (name == "losa-glava.docx") {
            for (auto &e : content)
                if (e.first == "word/header1.xml")
                    e.second.chop(10);
            QVERIFY(ZipFiles::write(source, content));
        }
        // The target keeps the source's suffix: zamena.odt fills 40.odt, sablon.doc 40.doc.
        const QString target = targets.filePath("40" + name.mid(name.lastIndexOf(u'.')));
        const TemplateFill::Result result = TemplateFill::fill(source, target, values());
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
        // The error names the source in native separators, except for sablon.doc.
        QVERIFY(result.error.contains(QDir::toNativeSeparators(source)) || name == "sablon.doc");
        // AllEntries with Hidden catches any file or folder, a temporary one too.
        QCOMPARE(QDir(targets.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList()); // nothing written, no temporary file left
    }

    void anExistingDocumentIsNeverReplaced()
    {
        QTemporaryDir dir;
        // The target already exists, with other content.
        const QString target = dir.filePath("40.docx");
        writeFile(target, "stari dokument");
        const TemplateFill::Result result = TemplateFill::fill(Templates + "sablon.docx", target, values());
        // fill refuses an existing target; its content stays and no temporary file is left beside
        // it.
        QVERIFY(!result.ok);
        QCOMPARE(readFile(target), QByteArray("stari dokument"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"40.docx"});
    }
};

// QTEST_MAIN supplies main() for this test class; the moc include is needed because a Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestTemplateFill)
#include "tst_templatefill.moc"

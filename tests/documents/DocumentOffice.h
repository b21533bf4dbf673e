#pragma once
// The editor tests' office with a program folder: filing 40 in case 10
// (client 1), filing 41 in case 11 (client 2), template 7 "Tuzba" with its
// document and template 8 "Zalba" without one.
#include "../editors/EditorFixture.h"
#include "DocumentFixture.h"

#include <QFileDialog>
#include <QListWidget>

namespace DocumentTest {

inline const QByteArray TuzbaText("tekst tuzbe");

struct DocumentOffice : EditorTest::Office
{
    ProgramFolder folder;
    OpenRecorder opened;

    DocumentOffice() : EditorTest::Office(TestSupport::currentEngine())
    {
        options.PUTANJA_PROGRAMA = folder.base;
        addFiling(db, 10, {.id = 40, .imePodneska = "Tuzba", .datumKreiranja = QDate(2026, 11, 2)});
        addFiling(db, 11, {.id = 41, .imePodneska = "Predlog", .datumKreiranja = QDate(2026, 11, 3)});
        addTemplate(db, {.id = 7, .imeSablona = "Tuzba", .datumKreiranja = QDate(2026, 1, 10)});
        addTemplate(db, {.id = 8, .imeSablona = "Zalba", .datumKreiranja = QDate(2026, 1, 11)});
        writeFile(folder.path("sabloni/7.doc"), TuzbaText);
    }
};

// A modal step: picks `path` in the open-file dialog and reports what the dialog offered.
struct FileChoice
{
    QString folder;
    QStringList filters;
};
inline std::function<void(QWidget *)> chooseFile(const QString &path, FileChoice *seen)
{
    return [path, seen](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        seen->folder = QDir::toNativeSeparators(dialog->directory().absolutePath());
        seen->filters = dialog->nameFilters();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// A modal step: the template choice, answered with the entry captioned `caption`.
inline std::function<void(QWidget *)> chooseTemplate(const QString &caption, QStringList *offered = nullptr)
{
    return [caption, offered](QWidget *w) {
        auto *list = w->findChild<QListWidget *>(QStringLiteral("ListView"));
        QVERIFY(list);
        QStringList captions;
        for (int i = 0; i < list->count(); ++i) {
            captions << list->item(i)->text();
            if (list->item(i)->text() == caption)
                list->setCurrentRow(i);
        }
        if (offered)
            *offered = captions;
        TestSupport::pressButton(w, caption.isEmpty() ? QStringLiteral("Odustani") : QStringLiteral("OK"));
    };
}

} // namespace DocumentTest

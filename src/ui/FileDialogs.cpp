/*
 * Wraps QFileDialog for opening a file, saving a file and choosing a folder, always using Qt's own
 * dialog under a fixed object name. Each function returns the first selected path with native
 * separators, or an empty string when the dialog is cancelled or nothing was selected. qtFilter
 * converts the program's pipe-separated filter lists into Qt's ";;"-separated form.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace FileDialogs {

QString qtFilter(const QString &filter)
{
    // The parts alternate between description and patterns. For example, "Tekst
    // (*.txt)|*.txt|Sve|*.a;*.b" gives "Tekst (*.txt);;Sve (*.a *.b)": the first description
    // already holds its patterns, so it is kept as it is. A trailing description with no patterns
    // after it is also kept alone.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.value(i + 1).trimmed().replace(u';', u' ');
        if (patterns.isEmpty() || description.contains(u'(' + patterns + u')'))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, title, folder, qtFilter(filter));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile mode accepts a typed name even when no such file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &name,
                        const QString &filter)
{
    QFileDialog dialog(parent, title, folder, qtFilter(filter));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString getExistingDirectory(QWidget *parent, const QString &title, const QString &folder)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Directory mode combined with ShowDirsOnly lists folders only.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace FileDialogs

/*
 * Maps the image enums to file names, loads them from resources, and keeps them in the
 * application's QPixmapCache under "lists/" keys. Toolbar icons pair a grey file for rest with a
 * colour file for hover. rowDecoration paints a state image and a row image side by side into one
 * cached 32x16 pixmap.
 */
#include "ListImages.h"

#include <QPainter>
#include <QPixmapCache>

namespace {

// Each position here equals the SmallImage value that names it, so reordering breaks the lookup.
const char *const smallFiles[ListImages::SmallImageCount] = {
    "list_00_client", "list_01_case",      "list_02_deadline", "list_03_hearing", "list_04_add_new",  "list_05_sort_up",
    "list_06_empty",  "list_07_sort_down", "list_08_check",    "list_09_filing",  "list_10_template",
};
// Indexed by StateImage, in the same order.
const char *const stateFiles[ListImages::StateImageCount] = {"state_00_question", "state_01_exclamation"};
// Indexed by ToolbarImage, in the same order.
const char *const toolbarFiles[ListImages::ToolbarImageCount] = {
    "tb_00_add",      "tb_01_delete",  "tb_02_client", "tb_03_case",
    "tb_04_deadline", "tb_05_hearing", "tb_06_filing", "tb_07_search",
};

// Pixmaps live in the application's pixmap cache, which goes away with the
// application (a static cache of pixmaps would outlive it).
QPixmap load(const QString &name)
{
    // The prefix keeps these entries apart from other users of the shared cache.
    const QString key = QStringLiteral("lists/") + name;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(QStringLiteral(":/icons/lists/%1.png").arg(name));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

namespace ListImages {

QPixmap smallImage(int index)
{
    // Any index outside the table gives a null pixmap instead of reading past it.
    if (index < 0 || index >= SmallImageCount)
        return QPixmap();
    return load(QLatin1String(smallFiles[index]));
}

QPixmap stateImage(int index)
{
    if (index < 0 || index >= StateImageCount)
        return QPixmap();
    return load(QLatin1String(stateFiles[index]));
}

QPixmap toolbarImage(int index, bool grey)
{
    if (index < 0 || index >= ToolbarImageCount)
        return QPixmap();
    const QString name = QLatin1String(toolbarFiles[index]);
    // The grey variant is the same file name with "_grey" appended, for example tb_01_delete_grey.
    return load(grey ? name + QStringLiteral("_grey") : name);
}

QIcon toolbarIcon(int index)
{
    QIcon icon;
    // Normal mode shows the grey pixmap and Active mode shows the colour one.
    icon.addPixmap(toolbarImage(index, true), QIcon::Normal);
    icon.addPixmap(toolbarImage(index, false), QIcon::Active);
    return icon;
}

QIcon actionIcon(int index) { return QIcon(toolbarImage(index, false)); }

QPixmap rowDecoration(int rowImage, int stateImage)
{
    // One cache entry per pair, for example "lists/row/4/-1" for the add-new row with no state.
    const QString key = QStringLiteral("lists/row/%1/%2").arg(rowImage).arg(stateImage);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The state image goes in pixels 0 to 15 and the row image in pixels 16 to 31. An out-of-range
    // index draws nothing, leaving that half transparent.
    pixmap = QPixmap(32, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        const QPixmap state = ListImages::stateImage(stateImage);
        if (!state.isNull())
            painter.drawPixmap(0, 0, state);
        const QPixmap row = smallImage(rowImage);
        if (!row.isNull())
            painter.drawPixmap(16, 0, row);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace ListImages

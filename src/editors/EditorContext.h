#pragma once
#include "lists/ListViewType.h"

#include <QtGlobal>
#include <functional>

class DatabaseConnection;
class DForm;
class DOptions;
class QMdiArea;

// What every editor window shares, handed to it when it is made: the run's
// settings, the one connection, the frame's window area, and the maker of
// editor windows (so that an editor can open another without knowing its class).
struct EditorContext
{
    DOptions &options;
    DatabaseConnection &connection;
    QMdiArea &mdiArea;
    // Makes the editor of a kind: `mode` 1 for the stored record `id`,
    // 0 for a new record under the parent `id`. nullptr for a kind that has
    // no editor window.
    std::function<DForm *(ListViewType kind, quint8 mode, int id)> makeEditor;
};

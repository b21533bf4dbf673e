#include "RecordEditorOpener.h"

namespace {
RecordEditorOpenerFunction &registered()
{
    static RecordEditorOpenerFunction opener;
    return opener;
}
} // namespace

RecordEditorOpenerFunction setRecordEditorOpener(RecordEditorOpenerFunction opener)
{
    RecordEditorOpenerFunction previous = std::move(registered());
    registered() = std::move(opener);
    return previous;
}

void openRecordEditor(ListViewType kind, int id)
{
    // Copied, so an opener that registers another while it runs stays alive.
    const RecordEditorOpenerFunction opener = registered();
    if (opener)
        opener(kind, id);
}

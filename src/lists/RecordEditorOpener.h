#pragma once
#include "ListViewType.h"

#include <functional>

// Opens the editor of a stored record of the given kind, or brings an open
// one to the front. The editors register the function that does this; the
// lists only ask for it, so they do not depend on any editor window.
using RecordEditorOpenerFunction = std::function<void(ListViewType kind, int id)>;

// Registers the opener and returns the one registered before (empty if none).
RecordEditorOpenerFunction setRecordEditorOpener(RecordEditorOpenerFunction opener);

// Calls the registered opener; does nothing while none is registered.
void openRecordEditor(ListViewType kind, int id);

#pragma once
#include "editors/EditorContext.h"

// Makes the editor window of a kind of record; nullptr for a kind without one.
DForm *MakeEditor(const EditorContext &context, ListViewType kind, quint8 mode, int id);

/*
 * Maps a record kind to a new editor window built on the shared context, passing the open mode and
 * record id through unchanged.
 */
#include "EditorFactory.h"

#include "documents/PodnesakUnit.h"
#include "documents/SablonUnit.h"
#include "editors/KlijentUnit.h"
#include "editors/PredmetUnit.h"
#include "editors/RocisteUnit.h"
#include "editors/RokUnit.h"

DForm *MakeEditor(const EditorContext &context, ListViewType kind, quint8 mode, int id)
{
    switch (kind) {
    case ListViewType::Klijent: return new TKlijentForm(context, mode, id);
    case ListViewType::Predmet: return new TPredmetForm(context, mode, id);
    case ListViewType::Rok: return new TRokForm(context, mode, id);
    case ListViewType::Rociste: return new TRocisteForm(context, mode, id);
    case ListViewType::Podnesak: return new TpodnesakForm(context, mode, id);
    case ListViewType::Sablon: return new TSablonForm(context, mode, id);
    }
    // Reached for any kind the switch does not name, so callers must handle nullptr.
    return nullptr;
}

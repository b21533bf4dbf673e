#include "EditorFactory.h"

#include "editors/PredmetUnit.h"
#include "editors/RokUnit.h"

DForm *MakeEditor(const DEditorContext &context, ListViewType kind, quint8 mode, int id)
{
    switch (kind) {
    case ListViewType::Rok: return new TRokForm(context, mode, id);
    case ListViewType::Predmet: return new TPredmetForm(context, mode, id);
    case ListViewType::Klijent:
    case ListViewType::Rociste:
    case ListViewType::Podnesak:
    case ListViewType::Sablon:
        break;
    }
    return nullptr;
}

#include "EditorFactory.h"

#include "editors/DForm.h"

DForm *MakeEditor(const DEditorContext &context, ListViewType kind, quint8 mode, int id)
{
    Q_UNUSED(context);
    Q_UNUSED(mode);
    Q_UNUSED(id);
    switch (kind) {
    case ListViewType::Klijent:
    case ListViewType::Predmet:
    case ListViewType::Rok:
    case ListViewType::Rociste:
    case ListViewType::Podnesak:
    case ListViewType::Sablon:
        break;
    }
    return nullptr;
}

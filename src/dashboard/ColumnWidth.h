#pragma once
#include "lists/DListViewUnit.h"
#include "lists/ListKinds.h"

#include <QFontMetrics>

// The first column's width: the design width, widened so that the add-new
// row's caption ("Dodaj novog klijenta") shows whole beside its icon.
inline int firstColumnWidth(const DListView *list, ListViewType kind, int designWidth)
{
    const int icon = list->iconSize().isValid() ? list->iconSize().width() : 16;
    const int needed = list->fontMetrics().horizontalAdvance(ListKinds::addNewCaption(kind)) + icon + 24;
    return qMax(designWidth, needed);
}

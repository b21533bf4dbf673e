#pragma once
#include <QStringView>

// Text order and equality as a Serbian reader expects them: letter case is
// ignored for every letter (c = C, c-acute = C-acute), and the letters with
// a diacritic follow their base letter (c, c-caron, c-acute, d, d-stroke,
// ..., s, s-caron, ..., z, z-caron). The database's NOCASE comparison, its
// Like and the lists' column sort all use this one order.
namespace TextCollation {

int compare(QStringView a, QStringView b);
int compareUtf8(const char *a, int aLength, const char *b, int bLength);

// Like with `%` (any run of characters) and `_` (one character), ignoring
// case as compare() does. `escape`, when not 0, makes the next character literal.
bool like(QStringView pattern, QStringView text, char32_t escape = 0);

} // namespace TextCollation

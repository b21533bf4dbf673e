#include "DbError.h"

#include <sqlite3.h>

bool DbError::isConstraint() const { return (m_code & 0xff) == SQLITE_CONSTRAINT; }
bool DbError::isForeignKey() const { return m_code == SQLITE_CONSTRAINT_FOREIGNKEY; }

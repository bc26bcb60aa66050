#pragma once
#include "store/sqlite/connection.h"

namespace quillory::store::sqlite {

// Brings the schema up to date, one recorded step at a time, each in its own transaction.
// Throws StoreError when the file was written by a newer program.
void migrate(Connection& connection);

}  // namespace quillory::store::sqlite

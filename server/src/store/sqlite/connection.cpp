/*
 * Wraps the SQLite C API so that every failure becomes a StoreError carrying SQLite's message.
 * Statement owns one prepared statement: callers bind values, then step through rows or run it,
 * and read columns. Connection opens the file and keeps one Statement per SQL text. Its prepare
 * hands that statement back reset and unbound, so each use starts clean.
 */
#include "store/sqlite/connection.h"

#include <sqlite3.h>

#include "store/records.h"

namespace quillory::store::sqlite {
namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  // A null handle has no message to ask for; that case only arises when SQLite could not allocate
  // one.
  throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  // The persistent flag tells SQLite the statement will be reused many times, as the cache in
  // Connection does.
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
      SQLITE_OK) {
    fail(db, "preparing a statement");
  }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail(db_, "binding a number");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed string need not outlive the bind.
  // The explicit length keeps embedded NUL bytes.
  if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    fail(db_, "binding a text");
  }
  return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    fail(db_, "binding bytes");
  }
  return *this;
}

bool Statement::step() {
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    // SQLITE_BUSY after the busy timeout ends here too; fail never returns, so the switch needs no
    // return after it.
    default: fail(db_, "running a statement");
  }
}

// Draining the rows also consumes a RETURNING row, for statements whose result is not wanted.
void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
  // Reading the column as a blob returns the stored bytes unconverted. Its byte count keeps
  // embedded NULs, and a NULL column gives an empty string.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

Connection::Connection(const std::string& path, Mode mode) {
  const int flags =
      mode == Mode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX leaves the connection without its own locking, so one Connection must not be used by
  // two threads at once.
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A failed open may still yield a handle, which must be closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("opening " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to ten seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 10000);
}

Connection::~Connection() {
  // Statements are finalized first, because SQLite will not close a connection with unfinalized
  // statements.
  statements_.clear();
  sqlite3_close(db_);
}

Statement& Connection::prepare(const char* sql) {
  // The key is the pointer, not the text: the same SQL at two addresses gets two statements.
  auto& statement = statements_[sql];
  if (!statement) statement = std::make_unique<Statement>(db_, sql);
  statement->reset();
  return *statement;
}

void Connection::execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError(std::string("running ") + sql + ": " + message);
  }
}

int Connection::changes() const { return sqlite3_changes(db_); }

}  // namespace quillory::store::sqlite

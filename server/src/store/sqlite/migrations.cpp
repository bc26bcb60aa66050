#include "store/sqlite/migrations.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>

#include "store/records.h"

namespace quillory::store::sqlite {
namespace {

// Append only: a step, once released, is never edited, because databases in the field have
// already run it.
constexpr const char* kSteps[] = {
    // 1: accounts, tokens, documents and versions.
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL COLLATE NOCASE UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE tokens (
  digest BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_by_account ON tokens(account_id);
CREATE TABLE documents (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  content TEXT NOT NULL,
  last_modified INTEGER NOT NULL,
  UNIQUE (account_id, name)
);
CREATE TABLE versions (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  version_id INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE (account_id, name, version_id)
);
)sql",
    // 2: sessions that renew without the password, and the addresses accounts log in from.
    // A token from before has a session of its own.
    R"sql(
ALTER TABLE tokens ADD COLUMN session TEXT NOT NULL DEFAULT '';
UPDATE tokens SET session = lower(hex(digest));
CREATE INDEX tokens_by_session ON tokens(session);
CREATE TABLE renewal_tokens (
  digest BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  session TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX renewal_tokens_by_account ON renewal_tokens(account_id);
CREATE INDEX renewal_tokens_by_session ON renewal_tokens(session);
CREATE TABLE login_addresses (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  address TEXT NOT NULL,
  last_used_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, address)
) WITHOUT ROWID;
)sql",
    // 3: sizes and excerpts kept beside the texts, in indexes that answer quota sums and history
    // pages without reading a single text.
    R"sql(
ALTER TABLE documents ADD COLUMN size INTEGER NOT NULL DEFAULT 0;
UPDATE documents SET size = length(CAST(content AS BLOB));
CREATE INDEX documents_sizes ON documents(account_id, size);
ALTER TABLE versions ADD COLUMN size INTEGER NOT NULL DEFAULT 0;
ALTER TABLE versions ADD COLUMN excerpt TEXT NOT NULL DEFAULT '';
UPDATE versions SET size = length(CAST(content AS BLOB)), excerpt = substr(content, 1, 200);
CREATE INDEX versions_listing ON versions(account_id, name, version_id, created_at, size, excerpt);
)sql",
    // 4: uploaded files. A guest's upload has no account and expires; an account's go with it.
    R"sql(
CREATE TABLE uploads (
  stored_name TEXT PRIMARY KEY,
  account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,
  original_name TEXT NOT NULL,
  size INTEGER NOT NULL,
  created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX uploads_by_account ON uploads(account_id, created_at, size);
)sql",
    // 5: share links. Editor names are valid user names, which hold no line breaks, kept one per
    // line.
    R"sql(
CREATE TABLE shares (
  id TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  filename TEXT NOT NULL,
  mode TEXT NOT NULL,
  edit_policy TEXT NOT NULL,
  editor_usernames TEXT NOT NULL,
  view_password_hash TEXT NOT NULL,
  edit_password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  content_version INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX shares_by_document ON shares(account_id, filename);
)sql",
};

constexpr std::int64_t kLatest = static_cast<std::int64_t>(std::size(kSteps));

std::int64_t now_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void migrate(Connection& connection) {
  connection.execute(
      "CREATE TABLE IF NOT EXISTS schema_migrations ("
      " version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
  auto& current = connection.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  current.step();
  std::int64_t applied = current.integer(0);
  current.reset();
  if (applied > kLatest) {
    throw StoreError("the database has schema version " + std::to_string(applied) +
                     ", newer than this program understands (" + std::to_string(kLatest) + ")");
  }
  for (; applied < kLatest; ++applied) {
    connection.execute("BEGIN IMMEDIATE");
    try {
      connection.execute(kSteps[applied]);
      connection.prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)")
          .bind(1, applied + 1)
          .bind(2, now_millis())
          .run();
      connection.execute("COMMIT");
    } catch (...) {
      connection.execute("ROLLBACK");
      throw;
    }
  }
}

}  // namespace quillory::store::sqlite

/*
 * Implements each repository interface over one shared SQLite connection; SqliteRepositories
 * builds one object per interface and hands them out together as a Repositories bundle. Every
 * method takes a cached statement, binds its values as parameters, then runs it or reads rows
 * through Query, which rewinds it however reading ends. No method begins or commits a transaction,
 * so statements that belong together, such as the two deletes of a session, are only atomic inside
 * the caller's transaction. Removal methods learn how many rows went from Connection::changes,
 * read straight after their delete.
 */
#include "store/sqlite/sqlite_repositories.h"

#include <algorithm>

namespace quillory::store::sqlite {
namespace {

// Leaves a statement rewound however the reading ends, so no read stays open on the connection.
class Query {
 public:
  explicit Query(Statement& statement) : statement_(statement) {}
  // Without this reset, a SELECT stepped to its first row but not to its end would keep a read
  // open on the connection.
  ~Query() { statement_.reset(); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  Statement* operator->() { return &statement_; }

 private:
  Statement& statement_;
};

}  // namespace

class SqliteRepositories::Accounts final : public AccountRepository {
 public:
  explicit Accounts(Connection& connection) : db_(connection) {}

  std::optional<Account> find(std::string_view username) override {
    // The username column is COLLATE NOCASE, so this equality ignores ASCII case, as does the
    // UNIQUE constraint that create relies on.
    Query query(db_.prepare("SELECT id, username, password_hash FROM accounts WHERE username = ?"));
    query->bind(1, username);
    if (!query->step()) return std::nullopt;
    return Account{query->integer(0), query->text(1), query->text(2)};
  }

  std::optional<AccountId> create(std::string_view username, std::string_view password_hash,
                                  Millis now) override {
    Query query(
        db_.prepare("INSERT INTO accounts (username, password_hash, created_at) VALUES (?, ?, ?)"
                    " ON CONFLICT (username) DO NOTHING RETURNING id"));
    query->bind(1, username).bind(2, password_hash).bind(3, now);
    if (!query->step()) return std::nullopt;
    return query->integer(0);
  }

  void set_password_hash(AccountId account, std::string_view password_hash) override {
    db_.prepare("UPDATE accounts SET password_hash = ? WHERE id = ?")
        .bind(1, password_hash)
        .bind(2, account)
        .run();
  }

  void remove(AccountId account) override {
    // Foreign keys cascade to tokens, known addresses, documents, versions, shares and uploads.
    db_.prepare("DELETE FROM accounts WHERE id = ?").bind(1, account).run();
  }

 private:
  Connection& db_;
};

class SqliteRepositories::Tokens final : public TokenRepository {
 public:
  explicit Tokens(Connection& connection) : db_(connection) {}

  void add(AccountId account, std::string_view digest, std::string_view session,
           Millis expires_at) override {
    // Digests go in as blobs to match the BLOB key. A text never equals a blob in SQLite, so
    // binding a digest as text would match no token.
    db_.prepare("INSERT INTO tokens (digest, account_id, session, expires_at) VALUES (?, ?, ?, ?)")
        .bind_blob(1, digest)
        .bind(2, account)
        .bind(3, session)
        .bind(4, expires_at)
        .run();
  }

  std::optional<TokenOwner> owner(std::string_view digest, Millis now) override {
    Query query(db_.prepare(
        "SELECT accounts.id, accounts.username, tokens.expires_at, tokens.session FROM tokens"
        " JOIN accounts ON accounts.id = tokens.account_id"
        " WHERE tokens.digest = ? AND tokens.expires_at > ?"));
    query->bind_blob(1, digest).bind(2, now);
    if (!query->step()) return std::nullopt;
    return TokenOwner{query->integer(0), query->text(1), query->integer(2), query->text(3)};
  }

  std::optional<std::string> session_of(std::string_view digest) override {
    // No expiry filter, so the session of an expired access token can still be found and ended.
    Query query(db_.prepare("SELECT session FROM tokens WHERE digest = ?"));
    query->bind_blob(1, digest);
    if (!query->step()) return std::nullopt;
    return query->text(0);
  }

  void add_renewal(AccountId account, std::string_view digest, std::string_view session,
                   Millis expires_at) override {
    db_.prepare(
           "INSERT INTO renewal_tokens (digest, account_id, session, expires_at) VALUES (?, ?, ?, "
           "?)")
        .bind_blob(1, digest)
        .bind(2, account)
        .bind(3, session)
        .bind(4, expires_at)
        .run();
  }

  std::optional<RenewalToken> renewal(std::string_view digest) override {
    Query query(db_.prepare(
        "SELECT accounts.id, accounts.username, renewal_tokens.session, renewal_tokens.expires_at,"
        " renewal_tokens.used FROM renewal_tokens"
        " JOIN accounts ON accounts.id = renewal_tokens.account_id"
        " WHERE renewal_tokens.digest = ?"));
    query->bind_blob(1, digest);
    if (!query->step()) return std::nullopt;
    return RenewalToken{query->integer(0), query->text(1), query->text(2), query->integer(3),
                        query->integer(4) != 0};
  }

  void mark_renewal_used(std::string_view digest) override {
    db_.prepare("UPDATE renewal_tokens SET used = 1 WHERE digest = ?").bind_blob(1, digest).run();
  }

  // Both tables are cleared, so neither kind of token of the session outlives it.
  void remove_session(std::string_view session) override {
    db_.prepare("DELETE FROM tokens WHERE session = ?").bind(1, session).run();
    db_.prepare("DELETE FROM renewal_tokens WHERE session = ?").bind(1, session).run();
  }

  void remove_all(AccountId account) override {
    db_.prepare("DELETE FROM tokens WHERE account_id = ?").bind(1, account).run();
    db_.prepare("DELETE FROM renewal_tokens WHERE account_id = ?").bind(1, account).run();
  }

  void remove_expired(AccountId account, Millis now) override {
    db_.prepare("DELETE FROM tokens WHERE account_id = ? AND expires_at <= ?")
        .bind(1, account)
        .bind(2, now)
        .run();
    db_.prepare("DELETE FROM renewal_tokens WHERE account_id = ? AND expires_at <= ?")
        .bind(1, account)
        .bind(2, now)
        .run();
  }

 private:
  Connection& db_;
};

class SqliteRepositories::LoginAddresses final : public LoginAddressRepository {
 public:
  explicit LoginAddresses(Connection& connection) : db_(connection) {}

  bool known(AccountId account, std::string_view address) override {
    Query query(db_.prepare("SELECT 1 FROM login_addresses WHERE account_id = ? AND address = ?"));
    query->bind(1, account).bind(2, address);
    return query->step();
  }

  void remember(AccountId account, std::string_view address, Millis now,
                std::size_t keep) override {
    db_.prepare(
           "INSERT INTO login_addresses (account_id, address, last_used_at) VALUES (?, ?, ?)"
           " ON CONFLICT (account_id, address) DO UPDATE SET last_used_at = excluded.last_used_at")
        .bind(1, account)
        .bind(2, address)
        .bind(3, now)
        .run();
    // Keeps the keep most recently used addresses, ties broken by address so the survivors are
    // always the same ones. For example, with four addresses and keep 3 the oldest goes. With keep
    // 0 the subquery is empty and every address, even the one just stored, is deleted.
    db_.prepare(
           "DELETE FROM login_addresses WHERE account_id = ?1 AND address NOT IN"
           " (SELECT address FROM login_addresses WHERE account_id = ?1"
           " ORDER BY last_used_at DESC, address LIMIT ?2)")
        .bind(1, account)
        .bind(2, static_cast<std::int64_t>(keep))
        .run();
  }

 private:
  Connection& db_;
};

class SqliteRepositories::Documents final : public DocumentRepository {
 public:
  explicit Documents(Connection& connection) : db_(connection) {}

  std::vector<Document> list(AccountId account) override {
    Query query(db_.prepare(
        "SELECT name, content, last_modified FROM documents WHERE account_id = ? ORDER BY name"));
    query->bind(1, account);
    std::vector<Document> documents;
    while (query->step()) {
      documents.push_back(Document{query->text(0), query->text(1), query->integer(2)});
    }
    return documents;
  }

  std::optional<Document> find(AccountId account, std::string_view name) override {
    Query query(db_.prepare(
        "SELECT name, content, last_modified FROM documents WHERE account_id = ? AND name = ?"));
    query->bind(1, account).bind(2, name);
    if (!query->step()) return std::nullopt;
    return Document{query->text(0), query->text(1), query->integer(2)};
  }

  void put(AccountId account, const Document& document) override {
    // Casting to BLOB makes length count bytes, not characters: a text of three two-byte
    // characters gets size 6. ?3 is bound once and used twice. The upsert replaces content, time
    // and size in place.
    db_.prepare(
           "INSERT INTO documents (account_id, name, content, last_modified, size)"
           " VALUES (?1, ?2, ?3, ?4, length(CAST(?3 AS BLOB)))"
           " ON CONFLICT (account_id, name) DO UPDATE SET content = excluded.content,"
           " last_modified = excluded.last_modified, size = excluded.size")
        .bind(1, account)
        .bind(2, document.name)
        .bind(3, document.content)
        .bind(4, document.last_modified)
        .run();
  }

  bool remove(AccountId account, std::string_view name) override {
    db_.prepare("DELETE FROM documents WHERE account_id = ? AND name = ?")
        .bind(1, account)
        .bind(2, name)
        .run();
    // changes is read immediately, before any other statement can overwrite the count.
    return db_.changes() > 0;
  }

  std::uint64_t bytes_used(AccountId account) override {
    // SUM over no rows is NULL, so COALESCE turns an account without documents into 0. The sum
    // reads the size column only, never the texts.
    Query query(db_.prepare("SELECT COALESCE(SUM(size), 0) FROM documents WHERE account_id = ?"));
    query->bind(1, account);
    query->step();
    return static_cast<std::uint64_t>(query->integer(0));
  }

 private:
  Connection& db_;
};

class SqliteRepositories::Versions final : public VersionRepository {
 public:
  explicit Versions(Connection& connection) : db_(connection) {}

  std::vector<VersionSummary> list(AccountId account, std::string_view name, std::size_t offset,
                                   std::size_t limit) override {
    // The bind order below is limit, then offset, as the placeholders appear. For example, with
    // ids 1 to 35, offset 20 and limit 10, the rows are ids 15 down to 6.
    Query query(db_.prepare(
        "SELECT version_id, created_at, size, excerpt FROM versions"
        " WHERE account_id = ? AND name = ? ORDER BY version_id DESC LIMIT ? OFFSET ?"));
    query->bind(1, account)
        .bind(2, name)
        .bind(3, static_cast<std::int64_t>(limit))
        .bind(4, static_cast<std::int64_t>(offset));
    std::vector<VersionSummary> page;
    while (query->step()) {
      page.push_back(VersionSummary{query->integer(0), query->integer(1),
                                    static_cast<std::uint64_t>(query->integer(2)), query->text(3)});
    }
    return page;
  }

  std::size_t count(AccountId account, std::string_view name) override {
    // Counts the versions of the name; the header's paging uses it with list to know how many
    // pages exist.
    Query query(db_.prepare("SELECT COUNT(*) FROM versions WHERE account_id = ? AND name = ?"));
    query->bind(1, account).bind(2, name);
    query->step();
    return static_cast<std::size_t>(query->integer(0));
  }

  std::uint64_t bytes_used(AccountId account) override {
    Query query(db_.prepare("SELECT COALESCE(SUM(size), 0) FROM versions WHERE account_id = ?"));
    query->bind(1, account);
    query->step();
    return static_cast<std::uint64_t>(query->integer(0));
  }

  std::optional<Version> find(AccountId account, std::string_view name,
                              std::int64_t version_id) override {
    Query query(
        db_.prepare("SELECT version_id, content, created_at FROM versions"
                    " WHERE account_id = ? AND name = ? AND version_id = ?"));
    query->bind(1, account).bind(2, name).bind(3, version_id);
    if (!query->step()) return std::nullopt;
    return read(query);
  }

  std::optional<Version> newest(AccountId account, std::string_view name) override {
    Query query(
        db_.prepare("SELECT version_id, content, created_at FROM versions"
                    " WHERE account_id = ? AND name = ? ORDER BY version_id DESC LIMIT 1"));
    query->bind(1, account).bind(2, name);
    if (!query->step()) return std::nullopt;
    return read(query);
  }

  Version add(AccountId account, std::string_view name, std::string_view content,
              Millis now) override {
    Query query(
        db_.prepare("INSERT INTO versions"
                    " (account_id, name, version_id, content, created_at, size, excerpt)"
                    " SELECT ?1, ?2, COALESCE(MAX(version_id), 0) + 1, ?3, ?4,"
                    " length(CAST(?3 AS BLOB)), substr(?3, 1, ?5) FROM versions"
                    " WHERE account_id = ?1 AND name = ?2 RETURNING version_id"));
    query->bind(1, account)
        .bind(2, name)
        .bind(3, content)
        .bind(4, now)
        .bind(5, static_cast<std::int64_t>(kExcerptCodePoints));
    // This step reads the RETURNING row. The returned content is the argument itself, not re-read
    // from the table.
    query->step();
    return Version{query->integer(0), std::string(content), now};
  }

  void keep_newest(AccountId account, std::string_view name, std::size_t count) override {
    // The subquery finds the id of the (count+1)-th newest version, and everything at or below it
    // goes. For example, with ids 1 to 10 and count 3 it finds 7 and keeps 8, 9 and 10. With count
    // or fewer versions it yields NULL, the comparison is never true and nothing is deleted; count
    // 0 deletes all.
    db_.prepare(
           "DELETE FROM versions WHERE account_id = ?1 AND name = ?2 AND version_id <= ("
           " SELECT version_id FROM versions WHERE account_id = ?1 AND name = ?2"
           " ORDER BY version_id DESC LIMIT 1 OFFSET ?3)")
        .bind(1, account)
        .bind(2, name)
        .bind(3, static_cast<std::int64_t>(count))
        .run();
  }

  std::size_t remove(AccountId account, std::string_view name,
                     std::span<const std::int64_t> version_ids) override {
    std::size_t removed = 0;
    // One delete per id, summing the rows each removed. An absent id adds 0, and a repeated id
    // counts once because its second delete finds nothing.
    for (const std::int64_t version_id : version_ids) {
      db_.prepare("DELETE FROM versions WHERE account_id = ? AND name = ? AND version_id = ?")
          .bind(1, account)
          .bind(2, name)
          .bind(3, version_id)
          .run();
      removed += static_cast<std::size_t>(db_.changes());
    }
    return removed;
  }

  std::size_t remove_all(AccountId account, std::string_view name) override {
    db_.prepare("DELETE FROM versions WHERE account_id = ? AND name = ?")
        .bind(1, account)
        .bind(2, name)
        .run();
    return static_cast<std::size_t>(db_.changes());
  }

 private:
  static Version read(Query& query) {
    return Version{query->integer(0), query->text(1), query->integer(2)};
  }

  Connection& db_;
};

class SqliteRepositories::Uploads final : public UploadRepository {
 public:
  explicit Uploads(Connection& connection) : db_(connection) {}

  // A guest upload, account 0, uses its own statement text so the column gets NULL instead of 0.
  // Parameter 5 exists only in the second text and is bound only for it.
  void add(const Upload& upload) override {
    // A guest's upload has no account row to refer to: its account is NULL.
    auto& insert =
        upload.account == 0
            ? db_.prepare(
                  "INSERT INTO uploads (stored_name, account_id, original_name, size, created_at)"
                  " VALUES (?1, NULL, ?2, ?3, ?4)")
            : db_.prepare(
                  "INSERT INTO uploads (stored_name, account_id, original_name, size, created_at)"
                  " VALUES (?1, ?5, ?2, ?3, ?4)");
    insert.bind(1, upload.stored_name)
        .bind(2, upload.original_name)
        .bind(3, static_cast<std::int64_t>(upload.size))
        .bind(4, upload.created_at);
    if (upload.account != 0) insert.bind(5, upload.account);
    insert.run();
  }

  std::vector<Upload> list(AccountId account) override {
    Query query(
        db_.prepare("SELECT stored_name, original_name, size, created_at, account_id FROM uploads"
                    " WHERE account_id = ? ORDER BY created_at DESC, stored_name"));
    query->bind(1, account);
    std::vector<Upload> uploads;
    while (query->step()) uploads.push_back(read(query));
    return uploads;
  }

  std::optional<Upload> find(std::string_view stored_name) override {
    Query query(
        db_.prepare("SELECT stored_name, original_name, size, created_at, COALESCE(account_id, 0)"
                    " FROM uploads WHERE stored_name = ?"));
    query->bind(1, stored_name);
    if (!query->step()) return std::nullopt;
    return read(query);
  }

  bool remove(AccountId account, std::string_view stored_name) override {
    // As in list, NULL never equals the bound id, so account 0 cannot remove a guest upload here.
    db_.prepare("DELETE FROM uploads WHERE account_id = ? AND stored_name = ?")
        .bind(1, account)
        .bind(2, stored_name)
        .run();
    return db_.changes() > 0;
  }

  std::uint64_t bytes_used(AccountId account) override {
    Query query(db_.prepare("SELECT COALESCE(SUM(size), 0) FROM uploads WHERE account_id = ?"));
    query->bind(1, account);
    query->step();
    return static_cast<std::uint64_t>(query->integer(0));
  }

  std::vector<std::string> remove_guest_uploads_before(Millis cutoff) override {
    std::vector<std::string> names;
    {
      Query query(db_.prepare(
          "SELECT stored_name FROM uploads WHERE account_id IS NULL AND created_at < ?"));
      query->bind(1, cutoff);
      while (query->step()) names.push_back(query->text(0));
    }
    db_.prepare("DELETE FROM uploads WHERE account_id IS NULL AND created_at < ?")
        .bind(1, cutoff)
        .run();
    return names;
  }

 private:
  static Upload read(Query& row) {
    return Upload{row->text(0), row->text(1), static_cast<std::uint64_t>(row->integer(2)),
                  row->integer(3), row->integer(4)};
  }

  Connection& db_;
};

class SqliteRepositories::Shares final : public ShareRepository {
 public:
  explicit Shares(Connection& connection) : db_(connection) {}

  void add(const Share& share) override {
    bind_all(db_.prepare("INSERT INTO shares (id, account_id, filename, mode, edit_policy,"
                         " editor_usernames, view_password_hash, edit_password_hash, created_at,"
                         " expires_at, content_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             share)
        .run();
  }

  std::optional<Share> find(std::string_view id) override {
    Query query(db_.prepare(
        "SELECT id, account_id, filename, mode, edit_policy, editor_usernames, view_password_hash,"
        " edit_password_hash, created_at, expires_at, content_version FROM shares WHERE id = ?"));
    query->bind(1, id);
    if (!query->step()) return std::nullopt;
    return read(query);
  }

  std::vector<Share> list(AccountId account) override {
    Query query(db_.prepare(
        "SELECT id, account_id, filename, mode, edit_policy, editor_usernames, view_password_hash,"
        " edit_password_hash, created_at, expires_at, content_version FROM shares"
        " WHERE account_id = ? ORDER BY created_at DESC, id"));
    query->bind(1, account);
    std::vector<Share> shares;
    while (query->step()) shares.push_back(read(query));
    return shares;
  }

  void update(const Share& share) override {
    // The same parameter order as the insert; the id and the owner never change.
    bind_all(db_.prepare("UPDATE shares SET filename = ?3, mode = ?4, edit_policy = ?5,"
                         " editor_usernames = ?6, view_password_hash = ?7,"
                         " edit_password_hash = ?8, created_at = ?9, expires_at = ?10,"
                         " content_version = ?11 WHERE id = ?1 AND account_id = ?2"),
             share)
        .run();
  }

  bool remove(AccountId account, std::string_view id) override {
    db_.prepare("DELETE FROM shares WHERE account_id = ? AND id = ?")
        .bind(1, account)
        .bind(2, id)
        .run();
    return db_.changes() > 0;
  }

  void remove_for_document(AccountId account, std::string_view filename) override {
    db_.prepare("DELETE FROM shares WHERE account_id = ? AND filename = ?")
        .bind(1, account)
        .bind(2, filename)
        .run();
  }

  void count_change(AccountId account, std::string_view filename) override {
    // Raises content_version of every share of that document by one, so edits based on the text a
    // share saw before are recognised as stale.
    db_.prepare(
           "UPDATE shares SET content_version = content_version + 1"
           " WHERE account_id = ? AND filename = ?")
        .bind(1, account)
        .bind(2, filename)
        .run();
  }

 private:
  // Editor names are joined one per line; an empty list becomes an empty string.
  static std::string join_lines(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
      if (!joined.empty()) joined += '\n';
      joined += name;
    }
    return joined;
  }

  // The inverse of join_lines. For "ann\nbob", find gives 3 and yields "ann"; from 4, npos is
  // clamped to 7 and yields "bob"; start 8 ends the loop. An empty string gives an empty list.
  static std::vector<std::string> split_lines(const std::string& joined) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < joined.size()) {
      const std::size_t end = std::min(joined.find('\n', start), joined.size());
      names.push_back(joined.substr(start, end - start));
      start = end + 1;
    }
    return names;
  }

  // The positions follow the insert's column order; update's numbered placeholders reuse the same
  // positions.
  static Statement& bind_all(Statement& statement, const Share& share) {
    return statement.bind(1, share.id)
        .bind(2, share.account)
        .bind(3, share.filename)
        .bind(4, share.mode)
        .bind(5, share.edit_policy)
        .bind(6, join_lines(share.editor_usernames))
        .bind(7, share.view_password_hash)
        .bind(8, share.edit_password_hash)
        .bind(9, share.created_at)
        .bind(10, share.expires_at)
        .bind(11, share.content_version);
  }

  // Column positions follow the SELECT lists of find and list, which in turn follow Share's field
  // order.
  static Share read(Query& row) {
    return Share{row->text(0),    row->integer(1),           row->text(2),    row->text(3),
                 row->text(4),    split_lines(row->text(5)), row->text(6),    row->text(7),
                 row->integer(8), row->integer(9),           row->integer(10)};
  }

  Connection& db_;
};

SqliteRepositories::SqliteRepositories(Connection& connection)
    : accounts_(std::make_unique<Accounts>(connection)),
      tokens_(std::make_unique<Tokens>(connection)),
      login_addresses_(std::make_unique<LoginAddresses>(connection)),
      documents_(std::make_unique<Documents>(connection)),
      versions_(std::make_unique<Versions>(connection)),
      uploads_(std::make_unique<Uploads>(connection)),
      shares_(std::make_unique<Shares>(connection)),
      repositories_{*accounts_, *tokens_,  *login_addresses_, *documents_,
                    *versions_, *uploads_, *shares_} {}

// Defined here, where the nested classes are complete, because destroying their unique_ptrs needs
// the full types.
SqliteRepositories::~SqliteRepositories() = default;

}  // namespace quillory::store::sqlite

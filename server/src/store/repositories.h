#pragma once
// The storage boundary. Handlers see only these interfaces, so another database can be added
// beside SQLite without touching them. Every call runs inside a transaction opened by Store.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "store/records.h"

namespace quillory::store {

class AccountRepository {
 public:
  virtual ~AccountRepository() = default;
  // User names compare without regard to ASCII case.
  virtual std::optional<Account> find(std::string_view username) = 0;
  // Returns the new id, or nothing when the name (ignoring case) is taken.
  virtual std::optional<AccountId> create(std::string_view username, std::string_view password_hash,
                                          Millis now) = 0;
  virtual void set_password_hash(AccountId account, std::string_view password_hash) = 0;
  // Removes the account together with its tokens, known addresses, documents, versions, shares
  // and upload records (the uploaded files themselves are the caller's to delete).
  virtual void remove(AccountId account) = 0;
};

// Access tokens and renewal tokens, kept only as digests; a token itself never reaches the store.
// Both kinds belong to a session (TokenOwner), which ends as a whole.
class TokenRepository {
 public:
  virtual ~TokenRepository() = default;
  virtual void add(AccountId account, std::string_view digest, std::string_view session,
                   Millis expires_at) = 0;
  // The owner of the access token with this digest, if it has not expired by `now`.
  virtual std::optional<TokenOwner> owner(std::string_view digest, Millis now) = 0;
  // The session of the access token with this digest, expired or not.
  virtual std::optional<std::string> session_of(std::string_view digest) = 0;

  virtual void add_renewal(AccountId account, std::string_view digest, std::string_view session,
                           Millis expires_at) = 0;
  // The renewal token with this digest, used or expired or not.
  virtual std::optional<RenewalToken> renewal(std::string_view digest) = 0;
  virtual void mark_renewal_used(std::string_view digest) = 0;

  // Ends a session: every access and renewal token of it.
  virtual void remove_session(std::string_view session) = 0;
  // Ends every session of the account.
  virtual void remove_all(AccountId account) = 0;
  // Forgets the account's tokens of both kinds that expired by `now`.
  virtual void remove_expired(AccountId account, Millis now) = 0;
};

// The client addresses each account has logged in from, most recent first, a bounded few.
class LoginAddressRepository {
 public:
  virtual ~LoginAddressRepository() = default;
  virtual bool known(AccountId account, std::string_view address) = 0;
  // Records a successful login from the address; keeps the `keep` most recently used ones.
  virtual void remember(AccountId account, std::string_view address, Millis now,
                        std::size_t keep) = 0;
};

class DocumentRepository {
 public:
  virtual ~DocumentRepository() = default;
  // Every document and folder marker of the account, ordered by name.
  virtual std::vector<Document> list(AccountId account) = 0;
  virtual std::optional<Document> find(AccountId account, std::string_view name) = 0;
  // Creates or replaces the document of that name.
  virtual void put(AccountId account, const Document& document) = 0;
  // Returns whether a document of that name existed.
  virtual bool remove(AccountId account, std::string_view name) = 0;
  // Bytes of the texts of all the account's documents.
  virtual std::uint64_t bytes_used(AccountId account) = 0;
};

class VersionRepository {
 public:
  virtual ~VersionRepository() = default;
  // Newest first: up to `limit` versions after skipping the `offset` newest.
  virtual std::vector<VersionSummary> list(AccountId account, std::string_view name,
                                           std::size_t offset, std::size_t limit) = 0;
  virtual std::size_t count(AccountId account, std::string_view name) = 0;
  // Bytes of the texts of all versions of all the account's documents.
  virtual std::uint64_t bytes_used(AccountId account) = 0;
  virtual std::optional<Version> find(AccountId account, std::string_view name,
                                      std::int64_t version_id) = 0;
  virtual std::optional<Version> newest(AccountId account, std::string_view name) = 0;
  // Stores a version with the next number for that name.
  virtual Version add(AccountId account, std::string_view name, std::string_view content,
                      Millis now) = 0;
  // Drops all but the `count` newest versions of that name.
  virtual void keep_newest(AccountId account, std::string_view name, std::size_t count) = 0;
  // Returns how many of the given versions existed.
  virtual std::size_t remove(AccountId account, std::string_view name,
                             std::span<const std::int64_t> version_ids) = 0;
  virtual std::size_t remove_all(AccountId account, std::string_view name) = 0;
};

class UploadRepository {
 public:
  virtual ~UploadRepository() = default;
  virtual void add(const Upload& upload) = 0;
  // The account's uploads, newest first.
  virtual std::vector<Upload> list(AccountId account) = 0;
  virtual std::optional<Upload> find(std::string_view stored_name) = 0;
  // Returns whether the account had an upload of that stored name.
  virtual bool remove(AccountId account, std::string_view stored_name) = 0;
  virtual std::uint64_t bytes_used(AccountId account) = 0;
  // Forgets the uploads without an account made before `cutoff`; answers their stored names.
  virtual std::vector<std::string> remove_guest_uploads_before(Millis cutoff) = 0;
};

class ShareRepository {
 public:
  virtual ~ShareRepository() = default;
  virtual void add(const Share& share) = 0;
  virtual std::optional<Share> find(std::string_view id) = 0;
  // The account's shares, newest first.
  virtual std::vector<Share> list(AccountId account) = 0;
  // Replaces the stored share of the same id.
  virtual void update(const Share& share) = 0;
  // Returns whether the account had a share of that id.
  virtual bool remove(AccountId account, std::string_view id) = 0;
  // Drops the shares of one document of the account (the document is gone).
  virtual void remove_for_document(AccountId account, std::string_view filename) = 0;
  // Counts a change of the document's text in the versions of its shares.
  virtual void count_change(AccountId account, std::string_view filename) = 0;
};

struct Repositories {
  AccountRepository& accounts;
  TokenRepository& tokens;
  LoginAddressRepository& login_addresses;
  DocumentRepository& documents;
  VersionRepository& versions;
  UploadRepository& uploads;
  ShareRepository& shares;
};

// Runs work against the repositories inside one transaction. When `write` returns, everything the
// work changed is on disk; when the work throws, none of it is kept and the exception reaches the
// caller. Throws StoreError when the storage itself fails.
class Store {
 public:
  virtual ~Store() = default;

  template <class Work>
  auto read(Work&& work) {
    return run(&Store::run_read, std::forward<Work>(work));
  }

  template <class Work>
  auto write(Work&& work) {
    return run(&Store::run_write, std::forward<Work>(work));
  }

  // Makes what committed writes removed unreadable in the store's files too, not only gone from
  // queries (a write-ahead log keeps copies of old pages until it is emptied). Throws StoreError
  // when that cannot be finished now; the copies may then stay on disk for a while.
  virtual void erase_removed() = 0;

 protected:
  using Transaction = std::function<void(Repositories&)>;
  virtual void run_read(const Transaction& work) = 0;
  virtual void run_write(const Transaction& work) = 0;

 private:
  template <class Work>
  auto run(void (Store::*runner)(const Transaction&), Work&& work) {
    using Result = std::invoke_result_t<Work&, Repositories&>;
    if constexpr (std::is_void_v<Result>) {
      (this->*runner)([&](Repositories& repositories) { work(repositories); });
    } else {
      std::optional<Result> result;
      (this->*runner)([&](Repositories& repositories) { result.emplace(work(repositories)); });
      return std::move(*result);
    }
  }
};

}  // namespace quillory::store

/*
 * Keeps every repository in one State struct held in memory. Each transaction builds short-lived
 * repository objects over a State and hands them to the work function. Reads run against the live
 * state under a shared lock. Writes run on a full copy under an exclusive lock, and the copy
 * replaces the live state only when the work returns. Documents and versions are keyed by
 * (account, name), accounts by case-folded name, and tokens and renewals by digest.
 */
#include "store/memory/memory_store.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "text/utf8.h"

namespace quillory::store {
namespace {

// Folds only ASCII A-Z, so "Ann" and "ANN" match while non-ASCII letters of different case stay
// distinct.
std::string fold_case(std::string_view text) {
  std::string folded(text);
  std::ranges::transform(folded, folded.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return folded;
}

// One sign-in token under its digest. session ties it to the renewals of the same sign-in, so
// remove_session clears both.
struct StoredToken {
  AccountId account = 0;
  std::string session;
  Millis expires_at = 0;
};

// used is only ever set here, never cleared. renewal() still returns a used entry, with the flag,
// so the caller decides what a reuse means.
struct StoredRenewal {
  AccountId account = 0;
  std::string session;
  Millis expires_at = 0;
  bool used = false;
};

// One address an account signed in from, with the time of its last use, which orders and trims the
// list.
struct LoginAddress {
  std::string address;
  Millis last_used = 0;
};

using NameKey = std::pair<AccountId, std::string>;

}  // namespace

// next_account starts at 1, which leaves account 0 for guests. The whole struct is copied on every
// write transaction, so each map here adds to that copy.
struct MemoryStore::State {
  AccountId next_account = 1;
  // Keyed by fold_case(username), so a lookup in any case finds the account while Account keeps
  // the spelling used at creation.
  std::map<std::string, Account> accounts;        // by folded user name
  std::map<std::string, StoredToken> tokens;      // by digest
  std::map<std::string, StoredRenewal> renewals;  // by digest
  std::map<AccountId, std::vector<LoginAddress>> login_addresses;
  // NameKey orders by account and then by name, so an account's entries are contiguous and
  // lower_bound({account, ""}) finds the first of them.
  std::map<NameKey, Document> documents;
  std::map<NameKey, std::vector<Version>> versions;    // oldest first
  std::map<std::string, Upload, std::less<>> uploads;  // by stored name
  std::map<std::string, Share, std::less<>> shares;    // by id
};

namespace {

class Accounts final : public AccountRepository {
 public:
  explicit Accounts(MemoryStore::State& state) : state_(state) {}

  std::optional<Account> find(std::string_view username) override {
    auto it = state_.accounts.find(fold_case(username));
    if (it == state_.accounts.end()) return std::nullopt;
    return it->second;
  }

  std::optional<AccountId> create(std::string_view username, std::string_view password_hash,
                                  Millis) override {
    // try_emplace inserts only under a new folded name. A name differing only in ASCII case
    // returns nullopt without using up an id.
    auto [it, inserted] = state_.accounts.try_emplace(fold_case(username));
    if (!inserted) return std::nullopt;
    it->second = Account{state_.next_account++, std::string(username), std::string(password_hash)};
    return it->second.id;
  }

  void set_password_hash(AccountId account, std::string_view password_hash) override {
    // Accounts are keyed by name, so finding one by id scans them all.
    for (auto& [key, stored] : state_.accounts) {
      if (stored.id == account) stored.password_hash = password_hash;
    }
  }

  // Removes the account and everything held for it across all the maps: tokens, renewals, login
  // addresses, documents, versions, uploads and shares.
  void remove(AccountId account) override {
    std::erase_if(state_.accounts, [&](const auto& entry) { return entry.second.id == account; });
    const auto owned = [&](const auto& entry) { return entry.second.account == account; };
    std::erase_if(state_.tokens, owned);
    std::erase_if(state_.renewals, owned);
    state_.login_addresses.erase(account);
    std::erase_if(state_.documents,
                  [&](const auto& entry) { return entry.first.first == account; });
    std::erase_if(state_.versions, [&](const auto& entry) { return entry.first.first == account; });
    std::erase_if(state_.uploads, owned);
    std::erase_if(state_.shares, owned);
  }

 private:
  MemoryStore::State& state_;
};

class Tokens final : public TokenRepository {
 public:
  explicit Tokens(MemoryStore::State& state) : state_(state) {}

  void add(AccountId account, std::string_view digest, std::string_view session,
           Millis expires_at) override {
    state_.tokens[std::string(digest)] = StoredToken{account, std::string(session), expires_at};
  }

  std::optional<TokenOwner> owner(std::string_view digest, Millis now) override {
    auto it = state_.tokens.find(std::string(digest));
    // A token expires at its expires_at (the comparison is <=). A token whose account was removed
    // also yields nothing.
    if (it == state_.tokens.end() || it->second.expires_at <= now) return std::nullopt;
    const Account* account = account_by_id(it->second.account);
    if (!account) return std::nullopt;
    return TokenOwner{account->id, account->username, it->second.expires_at, it->second.session};
  }

  // Unlike owner(), this returns the session whatever the expiry.
  std::optional<std::string> session_of(std::string_view digest) override {
    auto it = state_.tokens.find(std::string(digest));
    if (it == state_.tokens.end()) return std::nullopt;
    return it->second.session;
  }

  void add_renewal(AccountId account, std::string_view digest, std::string_view session,
                   Millis expires_at) override {
    state_.renewals[std::string(digest)] =
        StoredRenewal{account, std::string(session), expires_at, false};
  }

  std::optional<RenewalToken> renewal(std::string_view digest) override {
    auto it = state_.renewals.find(std::string(digest));
    if (it == state_.renewals.end()) return std::nullopt;
    const Account* account = account_by_id(it->second.account);
    if (!account) return std::nullopt;
    const StoredRenewal& stored = it->second;
    return RenewalToken{account->id, account->username, stored.session, stored.expires_at,
                        stored.used};
  }

  void mark_renewal_used(std::string_view digest) override {
    auto it = state_.renewals.find(std::string(digest));
    if (it != state_.renewals.end()) it->second.used = true;
  }

  void remove_session(std::string_view session) override {
    std::erase_if(state_.tokens,
                  [&](const auto& entry) { return entry.second.session == session; });
    std::erase_if(state_.renewals,
                  [&](const auto& entry) { return entry.second.session == session; });
  }

  void remove_all(AccountId account) override {
    std::erase_if(state_.tokens,
                  [&](const auto& entry) { return entry.second.account == account; });
    std::erase_if(state_.renewals,
                  [&](const auto& entry) { return entry.second.account == account; });
  }

  // Renewals are pruned by the same expiry test as tokens, used or not.
  void remove_expired(AccountId account, Millis now) override {
    const auto expired = [&](const auto& entry) {
      return entry.second.account == account && entry.second.expires_at <= now;
    };
    std::erase_if(state_.tokens, expired);
    std::erase_if(state_.renewals, expired);
  }

 private:
  // The pointer stays valid only while the accounts map is unchanged, so callers copy from it at
  // once.
  const Account* account_by_id(AccountId id) const {
    for (const auto& [key, account] : state_.accounts) {
      if (account.id == id) return &account;
    }
    return nullptr;
  }

  MemoryStore::State& state_;
};

class LoginAddresses final : public LoginAddressRepository {
 public:
  explicit LoginAddresses(MemoryStore::State& state) : state_(state) {}

  bool known(AccountId account, std::string_view address) override {
    auto it = state_.login_addresses.find(account);
    return it != state_.login_addresses.end() &&
           std::ranges::any_of(it->second,
                               [&](const LoginAddress& known) { return known.address == address; });
  }

  void remember(AccountId account, std::string_view address, Millis now,
                std::size_t keep) override {
    // Re-remembering an address moves it to the front instead of duplicating it. Example: keep 2,
    // list A@5 and B@3, remember C at 7 gives C@7 and A@5, and B is dropped. keep 0 leaves the
    // list empty.
    auto& addresses = state_.login_addresses[account];
    std::erase_if(addresses, [&](const LoginAddress& known) { return known.address == address; });
    addresses.push_back(LoginAddress{std::string(address), now});
    // The order SQLite keeps them in: most recent first, ties by address.
    std::ranges::sort(addresses, [](const LoginAddress& a, const LoginAddress& b) {
      return a.last_used != b.last_used ? a.last_used > b.last_used : a.address < b.address;
    });
    if (addresses.size() > keep) addresses.resize(keep);
  }

 private:
  MemoryStore::State& state_;
};

class Documents final : public DocumentRepository {
 public:
  explicit Documents(MemoryStore::State& state) : state_(state) {}

  // Documents come out in name order because of the map key.
  std::vector<Document> list(AccountId account) override {
    std::vector<Document> documents;
    for (auto it = state_.documents.lower_bound({account, ""});
         it != state_.documents.end() && it->first.first == account; ++it) {
      documents.push_back(it->second);
    }
    return documents;
  }

  std::optional<Document> find(AccountId account, std::string_view name) override {
    auto it = state_.documents.find({account, std::string(name)});
    if (it == state_.documents.end()) return std::nullopt;
    return it->second;
  }

  void put(AccountId account, const Document& document) override {
    state_.documents[{account, document.name}] = document;
  }

  bool remove(AccountId account, std::string_view name) override {
    return state_.documents.erase({account, std::string(name)}) > 0;
  }

  // Counts only current contents; stored versions are counted by Versions::bytes_used.
  std::uint64_t bytes_used(AccountId account) override {
    std::uint64_t bytes = 0;
    for (const auto& document : list(account)) bytes += document.content.size();
    return bytes;
  }

 private:
  MemoryStore::State& state_;
};

class Versions final : public VersionRepository {
 public:
  explicit Versions(MemoryStore::State& state) : state_(state) {}

  // Versions are stored oldest first, so iterating from rbegin lists newest first. The offset is
  // clamped to the count. Example: ids 1 to 5, offset 1, limit 2 gives 4 then 3.
  std::vector<VersionSummary> list(AccountId account, std::string_view name, std::size_t offset,
                                   std::size_t limit) override {
    const auto& versions = of(account, name);
    std::vector<VersionSummary> page;
    for (auto it =
             versions.rbegin() + static_cast<std::ptrdiff_t>(std::min(offset, versions.size()));
         it != versions.rend() && page.size() < limit; ++it) {
      page.push_back(
          VersionSummary{it->version_id, it->timestamp, it->content.size(),
                         std::string(text::first_code_points(it->content, kExcerptCodePoints))});
    }
    return page;
  }

  std::size_t count(AccountId account, std::string_view name) override {
    return of(account, name).size();
  }

  std::uint64_t bytes_used(AccountId account) override {
    std::uint64_t bytes = 0;
    for (auto it = state_.versions.lower_bound({account, ""});
         it != state_.versions.end() && it->first.first == account; ++it) {
      for (const auto& version : it->second) bytes += version.content.size();
    }
    return bytes;
  }

  std::optional<Version> find(AccountId account, std::string_view name,
                              std::int64_t version_id) override {
    for (const auto& version : of(account, name)) {
      if (version.version_id == version_id) return version;
    }
    return std::nullopt;
  }

  std::optional<Version> newest(AccountId account, std::string_view name) override {
    const auto& versions = of(account, name);
    if (versions.empty()) return std::nullopt;
    return versions.back();
  }

  Version add(AccountId account, std::string_view name, std::string_view content,
              Millis now) override {
    auto& versions = state_.versions[{account, std::string(name)}];
    // Each id is one more than the newest kept version's id, and 1 when the list is empty.
    const std::int64_t next = versions.empty() ? 1 : versions.back().version_id + 1;
    versions.push_back(Version{next, std::string(content), now});
    return versions.back();
  }

  void keep_newest(AccountId account, std::string_view name, std::size_t count) override {
    auto it = state_.versions.find({account, std::string(name)});
    if (it == state_.versions.end() || it->second.size() <= count) return;
    auto& versions = it->second;
    // Keeps the last count entries, the newest. Example: ids 1 to 5 with count 2 erases 1 to 3.
    // The map entry stays even when count is 0.
    versions.erase(versions.begin(), versions.end() - static_cast<std::ptrdiff_t>(count));
  }

  std::size_t remove(AccountId account, std::string_view name,
                     std::span<const std::int64_t> version_ids) override {
    auto it = state_.versions.find({account, std::string(name)});
    if (it == state_.versions.end()) return 0;
    // Ids that are not present are ignored. The count returned covers only versions actually
    // erased.
    return std::erase_if(it->second, [&](const Version& version) {
      return std::ranges::find(version_ids, version.version_id) != version_ids.end();
    });
  }

  std::size_t remove_all(AccountId account, std::string_view name) override {
    auto it = state_.versions.find({account, std::string(name)});
    if (it == state_.versions.end()) return 0;
    const std::size_t removed = it->second.size();
    state_.versions.erase(it);
    return removed;
  }

 private:
  // Returns a static empty list for a missing key instead of using operator[], so lookups never
  // insert into the map, which matters when a read runs under the shared lock.
  const std::vector<Version>& of(AccountId account, std::string_view name) {
    static const std::vector<Version> none;
    auto it = state_.versions.find({account, std::string(name)});
    return it == state_.versions.end() ? none : it->second;
  }

  MemoryStore::State& state_;
};

class Uploads final : public UploadRepository {
 public:
  explicit Uploads(MemoryStore::State& state) : state_(state) {}

  // Uploads are keyed by stored name across all accounts, so adding an existing stored name
  // replaces that upload whatever its owner.
  void add(const Upload& upload) override { state_.uploads[upload.stored_name] = upload; }

  std::vector<Upload> list(AccountId account) override {
    std::vector<Upload> uploads;
    for (const auto& [name, upload] : state_.uploads) {
      if (upload.account == account) uploads.push_back(upload);
    }
    // Newest first. stable_sort keeps uploads with the same created_at in stored-name order.
    std::ranges::stable_sort(uploads, std::greater<>(), &Upload::created_at);
    return uploads;
  }

  std::optional<Upload> find(std::string_view stored_name) override {
    const auto it = state_.uploads.find(stored_name);
    if (it == state_.uploads.end()) return std::nullopt;
    return it->second;
  }

  bool remove(AccountId account, std::string_view stored_name) override {
    const auto it = state_.uploads.find(stored_name);
    if (it == state_.uploads.end() || it->second.account != account) return false;
    state_.uploads.erase(it);
    return true;
  }

  std::uint64_t bytes_used(AccountId account) override {
    std::uint64_t bytes = 0;
    for (const auto& upload : list(account)) bytes += upload.size;
    return bytes;
  }

  // Only guest uploads (account 0) created strictly before the cutoff are removed. Their stored
  // names are returned to the caller.
  std::vector<std::string> remove_guest_uploads_before(Millis cutoff) override {
    std::vector<std::string> names;
    std::erase_if(state_.uploads, [&](const auto& entry) {
      const bool expired = entry.second.account == 0 && entry.second.created_at < cutoff;
      if (expired) names.push_back(entry.first);
      return expired;
    });
    return names;
  }

 private:
  MemoryStore::State& state_;
};

class Shares final : public ShareRepository {
 public:
  explicit Shares(MemoryStore::State& state) : state_(state) {}

  void add(const Share& share) override { state_.shares[share.id] = share; }

  std::optional<Share> find(std::string_view id) override {
    auto it = state_.shares.find(id);
    if (it == state_.shares.end()) return std::nullopt;
    return it->second;
  }

  std::vector<Share> list(AccountId account) override {
    std::vector<Share> shares;
    for (const auto& [id, share] : state_.shares) {
      if (share.account == account) shares.push_back(share);
    }
    // Newest first, with ties left in id order.
    std::ranges::stable_sort(shares, std::greater<>(), &Share::created_at);
    return shares;
  }

  void update(const Share& share) override {
    auto it = state_.shares.find(share.id);
    // A share of another account, or an unknown id, is left unchanged without any error.
    if (it != state_.shares.end() && it->second.account == share.account) it->second = share;
  }

  bool remove(AccountId account, std::string_view id) override {
    auto it = state_.shares.find(id);
    if (it == state_.shares.end() || it->second.account != account) return false;
    state_.shares.erase(it);
    return true;
  }

  void remove_for_document(AccountId account, std::string_view filename) override {
    std::erase_if(state_.shares, [&](const auto& entry) {
      return entry.second.account == account && entry.second.filename == filename;
    });
  }

  // Bumps content_version on every share of the document, so one edit changes all of its links.
  void count_change(AccountId account, std::string_view filename) override {
    for (auto& [id, share] : state_.shares) {
      if (share.account == account && share.filename == filename) ++share.content_version;
    }
  }

 private:
  MemoryStore::State& state_;
};

// The repositories live on this stack frame and refer to the given state. The work must not keep
// them after it returns.
void run_on(MemoryStore::State& state, const std::function<void(Repositories&)>& work) {
  Accounts accounts(state);
  Tokens tokens(state);
  LoginAddresses login_addresses(state);
  Documents documents(state);
  Versions versions(state);
  Uploads uploads(state);
  Shares shares(state);
  Repositories repositories{accounts, tokens,  login_addresses, documents,
                            versions, uploads, shares};
  work(repositories);
}

}  // namespace

MemoryStore::MemoryStore() : state_(std::make_unique<State>()) {}
MemoryStore::~MemoryStore() = default;

void MemoryStore::run_read(const Transaction& work) {
  // Many readers may run at once on the live state. None may run while a write holds the lock.
  std::shared_lock lock(mutex_);
  run_on(*state_, work);
}

void MemoryStore::run_write(const Transaction& work) {
  // The work runs on a copy that replaces the state only when it finishes, which makes a failed
  // transaction leave nothing behind, as in SQLite.
  std::unique_lock lock(mutex_);
  // The whole State is copied, so each write costs time in proportion to all stored data, not to
  // the change. If work throws, draft is discarded and state_ is untouched.
  auto draft = std::make_unique<State>(*state_);
  run_on(*draft, work);
  state_ = std::move(draft);
}

}  // namespace quillory::store

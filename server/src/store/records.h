#pragma once
// The values the store keeps. Names of documents are opaque data chosen by the user; nothing
// here ever turns one into a path.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillory::store {

using AccountId = std::int64_t;
using Millis = std::int64_t;  // milliseconds since 1970

struct Account {
  AccountId id = 0;
  std::string username;
  std::string password_hash;
};

// The account a live token belongs to, with the token's own expiry and the session it is part
// of: a session is one login together with every renewal that descends from it.
struct TokenOwner {
  AccountId account = 0;
  std::string username;
  Millis expires_at = 0;
  std::string session;
};

// A renewal token as stored: kept after its one use until it expires, so that a second use can
// be recognised as a stolen copy.
struct RenewalToken {
  AccountId account = 0;
  std::string username;
  std::string session;
  Millis expires_at = 0;
  bool used = false;
};

struct Document {
  std::string name;
  std::string content;
  Millis last_modified = 0;
};

struct Version {
  std::int64_t version_id = 0;  // counts up from 1 within one document name
  std::string content;
  Millis timestamp = 0;
};

// A version as a list shows it: its text may be megabytes, so only its start and its size.
struct VersionSummary {
  std::int64_t version_id = 0;
  Millis timestamp = 0;
  std::uint64_t size = 0;  // bytes of the text
  std::string excerpt;     // the first kExcerptCodePoints code points of the text
};
inline constexpr std::size_t kExcerptCodePoints = 200;

// A file someone uploaded. The stored name is the service's own and the only name that reaches
// the file system; the original name is the uploader's, kept for showing only.
struct Upload {
  std::string stored_name;
  std::string original_name;
  std::uint64_t size = 0;  // bytes
  Millis created_at = 0;
  AccountId account = 0;  // 0 for an upload without an account
};

// A share link: a capability to one document of its owner. Its id is the secret that grants
// access, so it is random and never derived from anything else. Passwords are kept only as
// argon2id hashes, empty when none is set.
struct Share {
  std::string id;
  AccountId account = 0;
  std::string filename;     // the owner's document, by name
  std::string mode;         // "view" or "edit"
  std::string edit_policy;  // "all", "specific" or "password"
  std::vector<std::string> editor_usernames;
  std::string view_password_hash;
  std::string edit_password_hash;
  Millis created_at = 0;
  Millis expires_at = 0;  // 0: never
  // Counts the changes of the shared text, so that a write based on an older text is refused.
  std::int64_t content_version = 1;
};

// The storage itself failed (disk full, corrupt file). Not caused by the request.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillory::store

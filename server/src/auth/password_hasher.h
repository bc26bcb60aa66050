#pragma once
// Argon2id password hashes (libsodium). Hashing is slow and memory-hungry on purpose, so only a
// few run at once; the others wait their turn instead of exhausting memory under a login flood.
#include <semaphore>
#include <string>
#include <string_view>

namespace quillory::auth {

class PasswordHasher {
 public:
  PasswordHasher();

  // The encoded hash (algorithm, parameters, salt and digest in one string).
  std::string hash(std::string_view password);

  // Whether the password matches the encoded hash.
  bool verify(std::string_view encoded_hash, std::string_view password);

  // Spends the same effort as a real verification, so that an unknown user name cannot be told
  // from a wrong password by the answer's timing.
  void verify_nothing(std::string_view password);

 private:
  std::counting_semaphore<> slots_;
  std::string decoy_hash_;
};

}  // namespace quillory::auth

/*
 * Computes and checks Argon2id hashes with libsodium, each call holding one of two semaphore slots
 * while it runs. The decoy hash made at construction gives verify_nothing a real hash to check
 * against.
 */
#include "auth/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace quillory::auth {
namespace {

constexpr std::ptrdiff_t kConcurrentHashes = 2;

// Releases a hashing slot however the hashing ends.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<>& slots) : slots_(slots) { slots_.acquire(); }
  ~Slot() { slots_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<>& slots_;
};

}  // namespace

PasswordHasher::PasswordHasher() : slots_(kConcurrentHashes) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  // slots_ is already built here, so hashing the decoy takes a slot like any other call.
  decoy_hash_ = hash("decoy password that no account has");
}

std::string PasswordHasher::hash(std::string_view password) {
  Slot slot(slots_);
  char encoded[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(encoded, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return encoded;
}

bool PasswordHasher::verify(std::string_view encoded_hash, std::string_view password) {
  // libsodium wants a NUL-terminated hash; the copy is made before taking the slot, so the slot is
  // held only for the hashing.
  const std::string terminated(encoded_hash);
  Slot slot(slots_);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verify_nothing(std::string_view password) { verify(decoy_hash_, password); }

}  // namespace quillory::auth

#pragma once
// Login tokens: 256 random bits, handed to the client once. The service keeps only a digest,
// so a copy of the database does not let anyone act as a user.
#include <string>
#include <string_view>

namespace quillory::auth {

// A fresh token: 64 lower-case hexadecimal characters.
std::string new_token();

// The digest under which a token is stored and looked up (BLAKE2b, 32 bytes).
std::string token_digest(std::string_view token);

}  // namespace quillory::auth

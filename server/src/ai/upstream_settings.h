#pragma once
// Turns the service's settings into the upstream's, reading the API key.
#include "ai/chat_client.h"
#include "config/settings.h"

namespace quillory::ai {

// The key comes from the key file when one is named, else from QUILLORY_AI_KEY. Throws
// std::runtime_error, without the key in its text, when the file cannot be read, when the key
// holds control characters, or when a key would travel unencrypted to another machine.
UpstreamSettings upstream_settings(const config::Settings& settings,
                                   const config::Environment& environment);

}  // namespace quillory::ai

/*
 * Data embedded as start and end symbol pairs; each view spans from the start up to, not
 * including, the end, so its length is end minus start.
 */
#pragma once
// Files embedded into the program by embedded_resources.S.

#include <string_view>

extern "C" const char quillory_bridge_script[];
extern "C" const char quillory_bridge_script_end[];
extern "C" const char quillory_bridge_relay[];
extern "C" const char quillory_bridge_relay_end[];
extern "C" const unsigned char quillory_window_icon[];
extern "C" const unsigned char quillory_window_icon_end[];

namespace quillory::shell {

inline std::string_view bridgeScriptBody() {
  return {quillory_bridge_script, quillory_bridge_script_end};
}

inline std::string_view bridgeRelayBody() {
  return {quillory_bridge_relay, quillory_bridge_relay_end};
}

}  // namespace quillory::shell

#pragma once
// Hands URIs to the desktop's default handler (the default browser for web links).

#include "core/host_services.hpp"

namespace quillory::shell {

class DesktopOpener final : public UriOpener {
 public:
  Status open(const std::string& uri) override;
};

}  // namespace quillory::shell

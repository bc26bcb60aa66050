#pragma once
#include <string>
#include <utility>
#include <vector>

namespace quillory::http {

struct Response {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // A short account of a refusal for the access log. Never holds request data or secrets.
  std::string log_note;
};

}  // namespace quillory::http

#pragma once
// A request as the handlers see it: plain values, already checked for size and shape by the
// session, with no trace of the network library.
#include <map>
#include <string>

namespace quillory::http {

enum class Method { get, head, post, options, other };

struct Request {
  Method method = Method::get;
  std::string method_name;  // as sent, for messages and the log
  std::string path;         // percent-decoded, without the query
  std::map<std::string, std::string, std::less<>> query;
  std::string body;
  // For routes whose bodies are received into a file (uploads): that file, else empty. The
  // session deletes it once the answer is made.
  std::string body_file;
  std::string authorization;  // the Authorization header, empty when absent
  std::string if_none_match;
  std::string content_type;  // the Content-Type header, empty when absent
  std::string origin;        // the Origin header a browser sends for a page, empty when absent
  std::string host;          // the Host header
  std::string client_address;
};

}  // namespace quillory::http

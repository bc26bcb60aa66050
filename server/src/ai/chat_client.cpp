#include "ai/chat_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quillory::ai {
namespace {

struct Received {
  std::string body;
  std::size_t limit = 0;
  bool over_limit = false;
};

std::size_t receive_cb(char* data, std::size_t size, std::size_t count, void* user) {
  auto& received = *static_cast<Received*>(user);
  const std::size_t bytes = size * count;
  if (received.body.size() + bytes > received.limit) {
    received.over_limit = true;
    return 0;  // anything short of `bytes` makes curl stop with a write error
  }
  received.body.append(data, bytes);
  return bytes;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Headers = std::unique_ptr<curl_slist, SlistDeleter>;

Headers append(Headers headers, const std::string& line) {
  curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
  if (!grown) throw std::bad_alloc();
  (void)headers.release();
  return Headers(grown);
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// One handle per worker thread, reset before each use: reset keeps the handle's open
// connections, so consecutive requests to the upstream skip the TCP and TLS handshakes.
CURL* thread_handle() {
  thread_local std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) throw std::runtime_error("libcurl cannot create a handle");
  curl_easy_reset(handle.get());
  return handle.get();
}

bool is_timeout(CURLcode code) { return code == CURLE_OPERATION_TIMEDOUT; }

}  // namespace

ChatClient::ChatClient(UpstreamSettings settings) : settings_(std::move(settings)) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw std::runtime_error("libcurl cannot start");
  }
  if (configured()) endpoint_ = settings_.base_url + "/chat/completions";
}

ChatClient::~ChatClient() { curl_global_cleanup(); }

Completion ChatClient::complete(const ChatPrompt& prompt) const {
  const std::string body = completion_request_body(settings_.model, prompt);
  Headers headers;
  headers = append(std::move(headers), "Content-Type: application/json");
  headers = append(std::move(headers), "Accept: application/json");
  if (!settings_.api_key.empty()) {
    headers = append(std::move(headers), "Authorization: Bearer " + settings_.api_key);
  }
  Received received;
  received.limit = settings_.max_answer_bytes;
  char error_text[CURL_ERROR_SIZE] = {};

  CURL* easy = thread_handle();
  const long timeout_ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(settings_.timeout).count());
  curl_easy_setopt(easy, CURLOPT_URL, endpoint_.c_str());
  // Only the configured scheme, and no redirects: the key must not follow an answer elsewhere.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive_cb);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
  // Signals would interrupt the service's other threads; time limits work without them.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout_ms, 10'000L));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(settings_.max_answer_bytes));
  // Compressed answers are unpacked on arrival; the size limit counts unpacked bytes.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

  const CURLcode code = curl_easy_perform(easy);
  if (received.over_limit || code == CURLE_FILESIZE_EXCEEDED) {
    return transport_failure(TransportProblem::too_large, "");
  }
  if (is_timeout(code)) return transport_failure(TransportProblem::timed_out, "");
  if (code != CURLE_OK) {
    return transport_failure(TransportProblem::unreachable,
                             error_text[0] ? error_text : curl_easy_strerror(code));
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  return read_completion(status, received.body);
}

}  // namespace quillory::ai

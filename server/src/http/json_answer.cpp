#include "http/json_answer.h"

#include "json_writer.h"

namespace quillory::http {
namespace {

namespace engine = quillory::engine;

Response answer(int code, std::string message, nlohmann::json data) {
  const nlohmann::json body = {
      {"code", code}, {"message", std::move(message)}, {"data", std::move(data)}};
  Response response;
  response.status = code;
  response.content_type = "application/json; charset=utf-8";
  // Stored texts came in as JSON and so are valid UTF-8; replacing rather than throwing keeps
  // one odd byte from turning an answer into a failure.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

}  // namespace

Response json_success(std::string message, nlohmann::json data) {
  return answer(200, std::move(message), std::move(data));
}

Response json_success_text(std::string message, std::string data_json) {
  Response response = answer(200, "", nullptr);
  response.body = R"({"code":200,"message":")" + engine::jsonEscape(message) + R"(","data":)";
  response.body += data_json;
  response.body += '}';
  return response;
}

Response json_failure(int code, std::string message) {
  Response response = answer(code, message, nullptr);
  response.log_note = std::move(message);
  return response;
}

Response json_refusal(int code, std::string message, nlohmann::json data) {
  Response response = answer(code, message, std::move(data));
  response.log_note = std::move(message);
  return response;
}

}  // namespace quillory::http

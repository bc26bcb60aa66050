#pragma once
// Every API answer is the JSON object {code, message, data} with the HTTP status equal to code.
#include <string>
#include <nlohmann/json.hpp>

#include "http/response.h"

namespace quillory::http {

// A success: code 200 with the given message and data.
Response json_success(std::string message, nlohmann::json data = nlohmann::json::object());

// A success whose data is already JSON text (from the text engine's JsonWriter), for answers
// where building a JSON tree first and escaping it byte by byte would dominate the request.
Response json_success_text(std::string message, std::string data_json);

// A refusal or failure: the code is also the HTTP status, data is null, and the message is
// noted for the access log.
Response json_failure(int code, std::string message);

// A refusal that hands the client what it needs to try again (a 409 with the current copy).
Response json_refusal(int code, std::string message, nlohmann::json data);

}  // namespace quillory::http

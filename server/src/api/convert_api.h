#pragma once
// The conversions the page's print layout and exports use: Markdown to HTML (/convert/markdown),
// HTML to a stored PDF (/convert/pdf) and Markdown to a Word file (/convert/docx). The PDF and
// Word converters are separate programs run under limits; neither may read anything but the
// request and the service's own uploads.
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "api/api_context.h"
#include "http/rate_limiter.h"
#include "http/router.h"

namespace quillory::api {

// The defaults live with the command line (config/settings.h).
struct ConvertLimits {
  http::RatePolicy per_user;
  http::RatePolicy per_guest;
  std::uint64_t max_input_bytes = 8ULL * 1024 * 1024;  // Markdown or HTML of one request
  int max_pages = 500;
  std::chrono::seconds wall_time{60};  // one conversion, all its programs together
  int max_running = 2;                 // PDF and Word conversions at once
  // Where pdf_driver.py and docx_reference.py are installed.
  std::filesystem::path helper_dir;
};

void add_convert_endpoints(http::Router& router, ApiContext& context, ConvertLimits limits);

}  // namespace quillory::api

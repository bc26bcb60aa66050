// The transport-free parts of the HTTP layer: targets, static files, routing, rate limits, log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "http/access_log.h"
#include "http/connection_limits.h"
#include "http/cross_origin.h"
#include "http/framing_rules.h"
#include "http/json_answer.h"
#include "http/mime_types.h"
#include "http/rate_limiter.h"
#include "http/router.h"
#include "http/url.h"

namespace {

using namespace quillory::http;
namespace fs = std::filesystem;

// Returns the value of the first header whose name matches exactly, with case counting, or an
// empty string when none does. An absent header and one set to "" therefore look the same to the
// tests.
std::string header(const Response& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "";
}

// parse_target splits the path from the query and percent-decodes both. In query values "+"
// becomes a space. The whole target fails when an escape is malformed or when it does not start
// with "/".
TEST(Url, splits_and_decodes_path_and_query) {
  const auto target =
      parse_target("/api/files/content?username=ann&filename=a%2Fb%20c.md&x=1+2&x=3");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path, "/api/files/content");
  EXPECT_EQ(target->query.at("filename"), "a/b c.md");
  EXPECT_EQ(target->query.at("x"), "1 2");  // the first of a repeated name
  // "%zz" has non-hex digits and "%4" ends after one digit. Either one makes the whole target
  // nullopt rather than being passed through as written.
  EXPECT_EQ(parse_target("/a%zz"), std::nullopt);
  EXPECT_EQ(parse_target("/a?b=%4"), std::nullopt);
  EXPECT_EQ(parse_target("relative"), std::nullopt);
  // A decoded "%00" stays in the path as a NUL byte, so the path is four bytes long. The explicit
  // length is needed because the literal alone would stop at the NUL.
  EXPECT_EQ(parse_target("/a%00b")->path, std::string("/a\0b", 4));
}

// Only the final extension decides the type, compared without regard to case. The dot in the
// folder name "dir.d" is not an extension, so that name gets the octet-stream fallback.
TEST(MimeTypes, by_extension_ignoring_case) {
  EXPECT_EQ(mime_type_for("index.HTML"), "text/html; charset=utf-8");
  EXPECT_EQ(mime_type_for("a/text_engine.wasm"), "application/wasm");
  EXPECT_EQ(mime_type_for("app.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(mime_type_for("dir.d/noextension"), "application/octet-stream");
}

// Each test gets a fresh web root under the temp directory with two subfolders. A secret file sits
// beside the root, not inside it, so the traversal test has a real file outside the root to try to
// reach.
class StaticFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // one root.
    root_ = fs::temp_directory_path() / ("quillory-static-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "assets");
    fs::create_directories(root_ / "docs");
    write(root_ / "index.html", "<main>app</main>");
    write(root_ / "assets" / "app.js", "console.log(1)");
    write(root_ / "docs" / "index.html", "docs");
    // This file is written into the parent folder on purpose. It must exist outside root_ for
    // never_leaves_the_root to prove anything.
    write(root_.parent_path() / "quillory-secret.txt", "secret");
  }
  // The sibling secret lies outside root_, so remove_all does not reach it and it is removed on
  // its own.
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove(root_.parent_path() / "quillory-secret.txt");
  }
  // The temporary ofstream truncates any existing file, writes, and closes at the end of the
  // statement. A later request therefore reads the full new text.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  // A new StaticFiles is constructed on every call. A policy file written during a test is
  // therefore read by the next get, as the policy tests need.
  Response get(const std::string& path, const std::string& if_none_match = "") {
    Request request;
    request.path = path;
    request.if_none_match = if_none_match;
    return StaticFiles(root_).serve(request);
  }

  fs::path root_;
};

// A path that names no file falls back to the root index.html. This covers "/", "/some/route" and
// the missing "/page.html". A folder such as "/docs" serves its own index.html, while the missing
// "/assets/missing.js" is answered 404.
TEST_F(StaticFilesTest, serves_files_folder_indexes_and_the_app_page_for_routes) {
  EXPECT_EQ(get("/assets/app.js").body, "console.log(1)");
  EXPECT_EQ(get("/assets/app.js").content_type, "text/javascript; charset=utf-8");
  EXPECT_EQ(get("/").body, "<main>app</main>");
  EXPECT_EQ(get("/docs").body, "docs");
  EXPECT_EQ(get("/some/route").body, "<main>app</main>");
  EXPECT_EQ(get("/page.html").body, "<main>app</main>");
  EXPECT_EQ(get("/assets/missing.js").status, 404);
}

// Each path tries a different way out of the root. They use a plain "..", a ".." after a real
// folder, a backslash separator, and "/index.html\0.js", which is 15 bytes with an embedded NUL.
// None may reveal the secret, and none may fall back to the app page either: each must be a plain
// 404.
TEST_F(StaticFilesTest, never_leaves_the_root) {
  for (const std::string& path :
       std::vector<std::string>{"/../quillory-secret.txt", "/assets/../../quillory-secret.txt",
                                "/..\\quillory-secret.txt", std::string("/index.html\0.js", 15)}) {
    const Response response = get(path);
    EXPECT_NE(response.body, "secret") << path;
    EXPECT_EQ(response.status, 404) << path;
  }
}

// The ETag of the first answer is sent back as If-None-Match. The second answer is then 304 with
// an empty body.
TEST_F(StaticFilesTest, answers_304_when_the_browser_has_the_same_file) {
  const Response first = get("/assets/app.js");
  const std::string tag = header(first, "ETag");
  ASSERT_FALSE(tag.empty());
  EXPECT_EQ(get("/assets/app.js", tag).status, 304);
  EXPECT_EQ(get("/assets/app.js", tag).body, "");
}

// Unlike header(), this keeps every value of a repeated header in arrival order. Pages carry two
// Content-Security-Policy headers, and their order is compared.
std::vector<std::string> headers_named(const Response& response, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : response.headers) {
    if (key == name) values.push_back(value);
  }
  return values;
}

// Every page carries two policies: a fixed frame-ancestors one, then the policy file's text with
// its trailing newline removed. Pages here include route fallbacks and folder indexes. Other files
// and 404 answers get only the frame-ancestors policy, and all answers get X-Frame-Options DENY.
TEST_F(StaticFilesTest, nothing_may_be_framed_and_pages_carry_their_policy) {
  // This is written before get() constructs its StaticFiles, so every request below sees it.
  write(root_ / "content-security-policy.txt", "default-src 'self'; object-src 'none'\n");
  const std::vector<std::string> page_policies = {"frame-ancestors 'none'",
                                                  "default-src 'self'; object-src 'none'"};
  for (const std::string path : {"/", "/some/route", "/docs"}) {
    const Response page = get(path);
    EXPECT_EQ(headers_named(page, "Content-Security-Policy"), page_policies) << path;
    EXPECT_EQ(header(page, "X-Frame-Options"), "DENY") << path;
    EXPECT_EQ(header(page, "Referrer-Policy"), "no-referrer") << path;
  }
  // A revalidated page still carries both policies even though its status is 304.
  const Response revalidated = get("/", header(get("/"), "ETag"));
  EXPECT_EQ(revalidated.status, 304);
  EXPECT_EQ(headers_named(revalidated, "Content-Security-Policy"), page_policies);
  for (const std::string path : {"/assets/app.js", "/assets/missing.js"}) {
    EXPECT_EQ(headers_named(get(path), "Content-Security-Policy"),
              std::vector<std::string>{"frame-ancestors 'none'"})
        << path;
    EXPECT_EQ(header(get(path), "X-Frame-Options"), "DENY") << path;
  }
}

// Construction throws std::runtime_error for policy text that holds a CR LF or an empty line. Sent
// as-is, the first would add a Set-Cookie header and the second would end the header block early.
TEST_F(StaticFilesTest, a_policy_file_that_could_forge_headers_stops_the_start) {
  for (const std::string policy :
       {"default-src 'self'\r\nSet-Cookie: a=b", "default-src 'self'\n\nscript-src *"}) {
    write(root_ / "content-security-policy.txt", policy);
    EXPECT_THROW(StaticFiles{root_}, std::runtime_error) << policy;
  }
}

// An empty root turns static serving off: even "/" is answered 404.
TEST(StaticFiles, without_a_root_everything_is_404) {
  Request request;
  request.path = "/";
  EXPECT_EQ(StaticFiles("").serve(request).status, 404);
}

// Sets both the enum method and its name; the name is what appears in the unknown-endpoint
// message. POSTs get a JSON content type so they pass the check in api_posts_must_be_json.
Request api_request(Method method, std::string name, std::string path) {
  Request request;
  request.method = method;
  request.method_name = std::move(name);
  request.path = std::move(path);
  if (method == Method::post) request.content_type = "application/json";
  return request;
}

// Routes are registered without "/api" and matched with it, and a trailing slash is ignored. An
// unknown path gets a 404 JSON envelope naming the method and path. A known path with another
// method gets 405 with Allow naming the registered method. A throwing handler gets a generic 500
// body, with the exception text kept only in log_note.
TEST(Router, routes_api_paths_by_method_and_answers_the_rest_cleanly) {
  Router router(StaticFiles(""), "9.8.7");
  router.add(Method::post, "/echo", [](const Request&) {
    Response response;
    response.body = "echoed";
    return response;
  });
  router.add(Method::get, "/boom",
             [](const Request&) -> Response { throw std::runtime_error("disk on fire"); });

  EXPECT_EQ(router.handle(api_request(Method::post, "POST", "/api/echo")).body, "echoed");
  EXPECT_EQ(router.handle(api_request(Method::post, "POST", "/api/echo/")).body, "echoed");

  const Response unknown = router.handle(api_request(Method::get, "GET", "/api/nothing"));
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body,
            R"({"code":404,"data":null,"message":"Unknown endpoint: GET /api/nothing"})");

  const Response wrong_method = router.handle(api_request(Method::get, "GET", "/api/echo"));
  EXPECT_EQ(wrong_method.status, 405);
  EXPECT_EQ(header(wrong_method, "Allow"), "POST");

  const Response failure = router.handle(api_request(Method::get, "GET", "/api/boom"));
  EXPECT_EQ(failure.status, 500);
  EXPECT_EQ(failure.body, R"({"code":500,"data":null,"message":"Internal server error"})");
  EXPECT_EQ(failure.log_note, "Internal server error: disk on fire");

  router.add(
      Method::post, "/auth/login", [](const Request&) { return Response{}; }, Lane::slow);
  // Lane::slow applies only to the registered method and path, reached through "/api" with a
  // trailing slash ignored. "/auth/login" without the prefix is not that route and stays quick.
  EXPECT_EQ(router.lane_of(api_request(Method::post, "POST", "/api/auth/login/")), Lane::slow);
  EXPECT_EQ(router.lane_of(api_request(Method::post, "POST", "/api/echo")), Lane::quick);
  EXPECT_EQ(router.lane_of(api_request(Method::get, "GET", "/auth/login")), Lane::quick);

  // "/version.txt" answers with the constructor's version string plus a newline. A POST to a
  // non-API path is refused with 405.
  const Response version = router.handle(api_request(Method::get, "GET", "/version.txt"));
  EXPECT_EQ(version.body, "9.8.7\n");
  EXPECT_EQ(router.handle(api_request(Method::post, "POST", "/index.html")).status, 405);
}

// With an OriginPolicy, an allowed origin's preflight gets 204, an echo of the origin, the allowed
// headers and Vary: Origin. A foreign origin's preflight gets 403 with no CORS headers. A
// preflight with no Origin gets 204 and no Allow-Origin.
TEST(Router, only_allowed_pages_are_answered_a_preflight_or_may_read_answers) {
  Router router(StaticFiles(""), "1.0.0", OriginPolicy({"quillory://localhost"}));
  router.add(Method::post, "/echo", [](const Request&) { return Response{}; });
  const auto from = [](Method method, const std::string& origin) {
    // The method name is only correct for POST and OPTIONS, so from() is only called with those
    // two.
    Request request = api_request(method, method == Method::post ? "POST" : "OPTIONS", "/api/echo");
    request.origin = origin;
    request.host = "127.0.0.1:8787";
    return request;
  };

  const Response allowed = router.handle(from(Method::options, "quillory://localhost"));
  EXPECT_EQ(allowed.status, 204);
  EXPECT_EQ(header(allowed, "Access-Control-Allow-Origin"), "quillory://localhost");
  EXPECT_EQ(header(allowed, "Access-Control-Allow-Headers"), "Authorization, Content-Type");
  EXPECT_EQ(header(allowed, "Vary"), "Origin");

  const Response foreign = router.handle(from(Method::options, "https://evil.example"));
  EXPECT_EQ(foreign.status, 403);
  EXPECT_EQ(header(foreign, "Access-Control-Allow-Origin"), "");
  EXPECT_EQ(header(foreign, "Access-Control-Allow-Methods"), "");

  EXPECT_EQ(header(router.handle(from(Method::post, "http://localhost:8787")),
                   "Access-Control-Allow-Origin"),
            "http://localhost:8787");
  EXPECT_EQ(header(router.handle(from(Method::post, "https://evil.example")),
                   "Access-Control-Allow-Origin"),
            "");
  const Response plain = router.handle(from(Method::options, ""));
  EXPECT_EQ(plain.status, 204);
  EXPECT_EQ(header(plain, "Access-Control-Allow-Origin"), "");
}

// The media type is compared ignoring case, surrounding spaces and parameters, and must be exactly
// application/json. Near misses such as jsonp and json-patch+json, as well as an empty type, get
// 415. The 415 body names the required header.
TEST(Router, api_posts_must_be_json) {
  Router router(StaticFiles(""), "1.0.0");
  router.add(Method::post, "/echo", [](const Request&) { return Response{}; });
  const std::pair<std::string, int> cases[] = {
      {"application/json", 200},
      {"Application/JSON; charset=UTF-8", 200},
      {" application/json ;charset=utf-8", 200},
      {"text/plain;charset=UTF-8", 415},
      {"application/x-www-form-urlencoded", 415},
      {"multipart/form-data; boundary=x", 415},
      {"application/jsonp", 415},
      {"application/json-patch+json", 415},
      {"", 415},
  };
  for (const auto& [type, status] : cases) {
    Request request = api_request(Method::post, "POST", "/api/echo");
    request.content_type = type;
    const Response response = router.handle(request);
    EXPECT_EQ(response.status, status) << type;
    if (status == 415) {
      EXPECT_NE(response.body.find("Content-Type: application/json"), std::string::npos);
    }
  }
}

TEST(OriginPolicy, the_services_own_pages_and_configured_origins_only) {
  const OriginPolicy policy({"quillory://localhost", "https://Notes.Example.org/"});
  const struct {
    std::string_view origin;
    std::string_view host;
    bool allowed;
  } cases[] = {
      {"quillory://localhost", "127.0.0.1:8787", true},
      {"https://notes.example.org", "127.0.0.1:8787", true},
      {"http://127.0.0.1:8787", "127.0.0.1:8787", true},
      {"http://LOCALHOST:8787", "127.0.0.1:8787", true},
      {"http://[::1]:8787", "localhost:8787", true},
      {"https://md.example.com", "md.example.com", true},
      {"http://md.example.com", "md.example.com:80", true},
      {"http://127.0.0.1:8788", "127.0.0.1:8787", false},
      {"http://localhost:8787", "192.168.1.5:8787", false},
      {"https://evil.example", "127.0.0.1:8787", false},
      {"http://md.example.com.evil.example", "md.example.com", false},
      {"quillory://other", "127.0.0.1:8787", false},
      {"null", "127.0.0.1:8787", false},
      {"", "", false},
      {"http://127.0.0.1:8787", "", false},
      {"http://127.0.0.1:87a7", "127.0.0.1:87a7", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(policy.allows(c.origin, c.host), c.allowed) << c.origin << " to " << c.host;
  }
}

// ConnectionCaps{2, 4} allows two per address group and four in total. Each admitted slot holds
// its count until the ConnectionSlot is destroyed. The per-group refusal comes at the third "a",
// and the total refusal comes at "d" once a, a, b and c are open.
TEST(ConnectionCounter, caps_each_address_group_and_the_total_and_frees_closed_slots) {
  ConnectionCounter counter(ConnectionCaps{2, 4});
  std::vector<ConnectionSlot> held;
  for (const char* group : {"a", "a", "b"}) {
    auto admission = counter.admit(group);
    ASSERT_TRUE(admission.slot) << group;
    held.push_back(std::move(*admission.slot));
  }
  const auto third_of_a = counter.admit("a");
  EXPECT_FALSE(third_of_a.slot);
  EXPECT_EQ(third_of_a.refusal, "Too many open connections from your address (at most 2)");
  auto fourth = counter.admit("c");
  ASSERT_TRUE(fourth.slot);
  const auto over_total = counter.admit("d");
  EXPECT_FALSE(over_total.slot);
  EXPECT_EQ(over_total.refusal,
            "The service has too many open connections, please try again later");
  EXPECT_EQ(counter.open(), 4u);

  // Erasing the slot destroys it, freeing one of a's two counts.
  held.erase(held.begin());  // one of a's connections closes
  EXPECT_EQ(counter.open_from("a"), 1u);
  // The admitted slot here is a temporary destroyed at the end of the statement. open() is then 3:
  // one a and b still in held, plus c in fourth.
  EXPECT_TRUE(counter.admit("a").slot) << "admitted, and freed again at once";
  EXPECT_EQ(counter.open(), 3u);
  held.clear();
  // Resetting the optional destroys the last slot, so both counts reach zero.
  fourth.slot.reset();
  EXPECT_EQ(counter.open(), 0u);
  EXPECT_EQ(counter.open_from("a"), 0u);
}

// IPv4 addresses, including IPv4-mapped IPv6, group by the single address. Native IPv6 groups by
// its /64 prefix, so all hosts in one /64 share one cap.
TEST(ConnectionCounter, addresses_group_by_ipv4_address_and_ipv6_network) {
  namespace ip = boost::asio::ip;
  EXPECT_EQ(address_group(ip::make_address("127.0.0.2")), "127.0.0.2");
  EXPECT_EQ(address_group(ip::make_address("::ffff:10.0.0.1")), "10.0.0.1");
  EXPECT_EQ(address_group(ip::make_address("2001:db8:1:2:aaaa::1")), "2001:db8:1:2::/64");
  EXPECT_EQ(address_group(ip::make_address("2001:db8:1:2:ffff::9")), "2001:db8:1:2::/64");
  EXPECT_EQ(address_group(ip::make_address("2001:db8:1:3::1")), "2001:db8:1:3::/64");
}

// A first argument of 0, or one above the derived limit, gives the second argument minus
// kReservedDescriptors. A smaller first argument is used as given. For small second arguments the
// result stays positive: 200 gives 100 and 1 gives 1.
TEST(ConnectionCounter, the_total_leaves_descriptors_for_the_rest_of_the_service) {
  EXPECT_EQ(total_connection_cap(0, 20000), 20000 - kReservedDescriptors);
  EXPECT_EQ(total_connection_cap(500, 20000), 500u);
  EXPECT_EQ(total_connection_cap(50000, 20000), 20000 - kReservedDescriptors);
  EXPECT_EQ(total_connection_cap(0, 200), 100u);
  EXPECT_EQ(total_connection_cap(0, 1), 1u);
}

// take returns nullopt when a request may pass, otherwise the seconds to wait, with times given in
// milliseconds. At 60 a minute the bucket holds 60, and the 61st waits 1 s until one token is back
// at 1000 ms. At 2 a minute the wait is 30 s. At 10 per 15 minutes one token returns every 90 s.
TEST(RateLimiter, allows_a_minute_of_burst_then_refills_at_the_rate) {
  RateLimiter limiter;
  const RatePolicy sixty_a_minute{60};
  for (int i = 0; i < 60; ++i) EXPECT_EQ(limiter.take("a", sixty_a_minute, 0), std::nullopt);
  EXPECT_EQ(limiter.take("a", sixty_a_minute, 0), 1);
  EXPECT_EQ(limiter.take("b", sixty_a_minute, 0), std::nullopt);     // keys are separate
  EXPECT_EQ(limiter.take("a", sixty_a_minute, 1000), std::nullopt);  // one more after a second
  EXPECT_EQ(limiter.take("a", sixty_a_minute, 1000), 1);
  // A rate of 0 lets this through even though "a" has just been refused.
  EXPECT_EQ(limiter.take("a", RatePolicy{0}, 1000), std::nullopt);  // 0 switches it off

  const RatePolicy two_a_minute{2};
  limiter.take("slow", two_a_minute, 0);
  limiter.take("slow", two_a_minute, 0);
  EXPECT_EQ(limiter.take("slow", two_a_minute, 0), 30);

  const RatePolicy ten_a_quarter_hour{10, 15 * 60'000};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(limiter.take("login", ten_a_quarter_hour, 0), std::nullopt);
  EXPECT_EQ(limiter.take("login", ten_a_quarter_hour, 0), 90);
  EXPECT_EQ(limiter.take("login", ten_a_quarter_hour, 90'000), std::nullopt);
  // A request given back is there again, but never more than the bucket holds.
  limiter.give_back("login");
  // The token given back lets exactly one more request pass before the 90 s wait returns. For
  // "fresh", two give_backs after a single take refill only to 10, so exactly ten pass.
  EXPECT_EQ(limiter.take("login", ten_a_quarter_hour, 90'000), std::nullopt);
  EXPECT_EQ(limiter.take("login", ten_a_quarter_hour, 90'000), 90);
  limiter.take("fresh", ten_a_quarter_hour, 0);
  limiter.give_back("fresh");
  limiter.give_back("fresh");
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(limiter.take("fresh", ten_a_quarter_hour, 0), std::nullopt);
  EXPECT_EQ(limiter.take("fresh", ten_a_quarter_hour, 0), 90);
}

// The constructor argument bounds how many keys are kept. After 1000 distinct keys a new one still
// gets a full bucket.
TEST(RateLimiter, memory_stays_bounded_under_many_addresses) {
  RateLimiter limiter(100);
  for (int i = 0; i < 1000; ++i) limiter.take("address:" + std::to_string(i), RatePolicy{60}, i);
  // Still works for everyone afterwards.
  EXPECT_EQ(limiter.take("address:new", RatePolicy{60}, 2000), std::nullopt);
}

// Several fields combine into one list. No field, or one "chunked" with case and spaces ignored,
// is accepted. A last coding other than chunked, a repeated chunked, a parameter, or an empty list
// gives 400. A chunked that is last but follows another coding gives 501.
TEST(FramingRules, only_chunked_alone_is_accepted_as_a_transfer_coding) {
  const struct {
    std::vector<std::string_view> fields;
    int status;  // 0: accepted
  } cases[] = {
      {{}, 0},
      {{"chunked"}, 0},
      {{" Chunked "}, 0},
      // The body's end cannot be found: the last coding is not chunked, or chunked is doubled.
      {{"identity"}, 400},
      {{"gzip"}, 400},
      {{"chunked, identity"}, 400},
      {{"chunked", "identity"}, 400},
      {{"chunked, chunked"}, 400},
      {{"chunked;ext=1"}, 400},
      {{""}, 400},
      {{" , "}, 400},
      // Codings this service cannot undo.
      {{"gzip, chunked"}, 501},
      {{"gzip", "chunked"}, 501},
      {{"x-unknown,chunked"}, 501},
  };
  for (const auto& c : cases) {
    const auto refusal = transfer_coding_refusal(c.fields);
    std::string fields;
    // Brackets around each field make empty and space-only fields visible in the failure message.
    for (const auto field : c.fields) fields += "[" + std::string(field) + "]";
    EXPECT_EQ(refusal ? refusal->status : 0, c.status) << fields;
  }
}

// A header line that begins with a space or tab is a fold, even the first header line. Spaces or
// tabs inside a value are not.
TEST(FramingRules, a_line_that_starts_with_space_or_tab_is_a_fold) {
  EXPECT_FALSE(has_folded_line("GET / HTTP/1.1\r\nHost: x\r\nX-A: a b\t c\r\n\r\n"));
  EXPECT_TRUE(has_folded_line("GET / HTTP/1.1\r\nHost: x\r\nX-A: a\r\n b\r\n\r\n"));
  EXPECT_TRUE(has_folded_line("GET / HTTP/1.1\r\nTransfer-Encoding:\r\n\tchunked\r\n\r\n"));
  EXPECT_TRUE(has_folded_line("GET / HTTP/1.1\r\n Host: x\r\n\r\n"));
}

// The data text is inserted as JSON, not as a string, beside code 200 and the message. Comparing
// parsed values keeps key order out of the test.
TEST(JsonAnswer, prepared_data_goes_into_the_usual_envelope) {
  const Response answer = json_success_text("said \"ok\"", R"({"files":[]})");
  EXPECT_EQ(nlohmann::json::parse(answer.body),
            nlohmann::json({{"code", 200},
                            {"message", "said \"ok\""},
                            {"data", {{"files", nlohmann::json::array()}}}}));
  EXPECT_EQ(answer.status, 200);
}

// The entry becomes one line with the method and path in quotes. The newline and double quotes in
// the path become \x0a and \x22, so the path can neither start a second line nor close the quote.
// 1500 microseconds print as 1.5ms.
TEST(AccessLog, one_line_per_request_with_control_characters_escaped) {
  const std::string line =
      format_log_entry(LogEntry{"127.0.0.1", "GET", "/a\nforged \"line\"", 404, 12,
                                std::chrono::microseconds(1500), "no such file"});
  EXPECT_EQ(line, R"(127.0.0.1 "GET /a\x0aforged \x22line\x22" 404 12 1.5ms "no such file")");
}

}  // namespace

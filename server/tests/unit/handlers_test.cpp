// The API endpoints through the router, with the in-memory store and a clock the tests move.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>
#include <nlohmann/json.hpp>

#include "api/endpoints.h"
#include "api/history_api.h"
#include "api/request_fields.h"
#include "api/uploads_api.h"
#include "store/memory/memory_store.h"

namespace {

using namespace quillory;
using nlohmann::json;

// Holds one response as the tests read it: the HTTP status, the parsed JSON body and any
// Retry-After value. The accessors use at(), so a body without "code", "message" or "data" throws,
// and that fails the test that asked.
struct Answer {
  int status = 0;
  json body;
  // Stays empty when the response carries no Retry-After header, so tests that expect a wait
  // compare it as text against the number of seconds.
  std::string retry_after;

  int code() const { return body.at("code").get<int>(); }
  std::string message() const { return body.at("message").get<std::string>(); }
  const json& data() const { return body.at("data"); }
};

// Each test gets a fresh fixture, so the in-memory store, both limiters, the login delays and the
// clock start empty for every test. No test can see another test's accounts, documents or spent
// allowances.
class Api : public testing::Test {
 protected:
  // The context holds references to the members declared above it, and a clock that reads now_
  // each time it is called. Tests move time by assigning now_, and every later request sees the
  // new value. Endpoints are added in the body, after router_ and context_ are both built.
  Api()
      : context_{
            store_, passwords_, limiter_, login_limiter_, login_delays_, [this] { return now_; },
            {}} {
    // The tests are built on these lifetimes. The login test adds exactly 60'000 ms to expire a
    // token, and the renewal tests add exactly 600'000 ms to expire a renewal token.
    context_.settings.token_lifetime_ms = 60'000;
    context_.settings.renewal_lifetime_ms = 600'000;
    // The rate-limit test replaces both policies before its first request. The settings are read
    // when a request arrives, so a change made after add_endpoints still takes effect.
    context_.settings.guest_rate = http::RatePolicy{0};
    context_.settings.user_rate = http::RatePolicy{0};
    api::add_endpoints(router_, context_);
  }

  // Stamps the fixture's current client address on the request, so a test switches address by
  // assigning address_ before sending. The body is parsed as JSON, and a body that is not JSON
  // throws here.
  Answer send(http::Request request) {
    request.client_address = address_;
    const http::Response response = router_.handle(request);
    Answer answer{response.status, json::parse(response.body), ""};
    // Header names are matched exactly as "Retry-After". If the header appeared twice, the last
    // value would win.
    for (const auto& [name, value] : response.headers) {
      if (name == "Retry-After") answer.retry_after = value;
    }
    // Every answer, errors included, must repeat its HTTP status as "code" in the body; this check
    // runs for every request sent through send().
    EXPECT_EQ(answer.status, answer.code()) << response.body;
    return answer;
  }

  Answer post(const std::string& path, const json& body, const std::string& token = "") {
    return post_raw(path, body.dump(), token);
  }

  // Tests write paths without the "/api" prefix, which is added here, so "/files/save" reaches
  // "/api/files/save". Only POST gets a JSON content type. An empty token adds no Authorization
  // header, which is how the missing-token cases are sent.
  static http::Request api_request(http::Method method, const std::string& path,
                                   const std::string& token) {
    http::Request request;
    request.method = method;
    request.method_name = method == http::Method::post ? "POST" : "GET";
    request.path = "/api" + path;
    if (method == http::Method::post) request.content_type = "application/json";
    if (!token.empty()) request.authorization = "Bearer " + token;
    return request;
  }

  // Passes the body text through untouched, so the malformed-input tests can send text that is not
  // JSON or is cut short.
  Answer post_raw(const std::string& path, std::string body, const std::string& token = "") {
    http::Request request = api_request(http::Method::post, path, token);
    request.body = std::move(body);
    return send(std::move(request));
  }

  // The query map uses std::less<>, matching the type of the request's query field that it is
  // moved into.
  Answer get(const std::string& path, std::map<std::string, std::string, std::less<>> query,
             const std::string& token = "") {
    http::Request request = api_request(http::Method::get, path, token);
    request.query = std::move(query);
    return send(std::move(request));
  }

  // Registers and logs in; answers the token.
  std::string sign_up(const std::string& username, const std::string& password = "secret1") {
    // Registration failure is recorded but does not stop the test; the login below then runs as
    // well and reports its own failure.
    EXPECT_EQ(post("/auth/register", {{"username", username}, {"password", password}}).code(), 200);
    return log_in(username, password);
  }

  std::string log_in(const std::string& username, const std::string& password) {
    const Answer answer = post("/auth/login", {{"username", username}, {"password", password}});
    EXPECT_EQ(answer.code(), 200) << answer.message();
    // On a failed login this returns an empty token. Later requests then go out with no
    // Authorization header and get clean 401 answers instead of throwing on a missing "data"
    // field.
    return answer.code() == 200 ? answer.data().at("token").get<std::string>() : "";
  }

  Answer save(const std::string& user, const std::string& token, const std::string& name,
              const std::string& content) {
    return post("/files/save", {{"username", user}, {"filename", name}, {"content", content}},
                token);
  }

  std::vector<std::string> version_contents(const std::string& user, const std::string& token,
                                            const std::string& name) {
    // Page by page, as the history dialog reads them; the texts here fit in an excerpt.
    std::vector<std::string> contents;
    // Each page starts at the number of excerpts already collected and asks for up to 200. With
    // 1000 versions the offsets are 0, 200, 400, 600 and 800, and the loop stops once 1000 reaches
    // "total". An empty page also stops it, so a total larger than what is served cannot loop
    // forever. A non-200 answer returns whatever was gathered, often nothing.
    for (;;) {
      const Answer answer = get("/files/history/list",
                                {{"username", user},
                                 {"filename", name},
                                 {"offset", std::to_string(contents.size())},
                                 {"limit", "200"}},
                                token);
      if (answer.code() != 200) return contents;
      for (const auto& version : answer.data().at("history"))
        contents.push_back(version.at("excerpt"));
      if (answer.data().at("history").empty() || contents.size() >= answer.data().at("total"))
        return contents;
    }
  }

  // Declared before context_, so each of these exists by the time the context takes references to
  // it.
  store::MemoryStore store_;
  auth::PasswordHasher passwords_;
  http::RateLimiter limiter_;
  http::RateLimiter login_limiter_;
  auth::LoginDelays login_delays_;
  // The starting time for every test. Tests only add to it or set it relative to this value, never
  // read a real clock.
  store::Millis now_ = 1'700'000'000'000;
  std::string address_ = "192.0.2.1";  // the client's, for every request sent
  api::ApiContext context_;
  http::Router router_{http::StaticFiles(""), "0.0.0"};
};

// The first three requests break one rule each: a two-letter name, a "!" in the name, and a
// five-character password. The accepted request carries an extra invite_code field and still
// succeeds. The name keeps the case it was sent with, yet "annie" counts as taken, so names are
// compared without regard to case.
TEST_F(Api, registration_checks_the_account_rules_and_refuses_taken_names) {
  EXPECT_EQ(post("/auth/register", {{"username", "ab"}, {"password", "secret1"}}).code(), 400);
  EXPECT_EQ(post("/auth/register", {{"username", "ann!"}, {"password", "secret1"}}).code(), 400);
  EXPECT_EQ(post("/auth/register", {{"username", "annie"}, {"password", "short"}}).code(), 400);
  const Answer created = post(
      "/auth/register", {{"username", "Annie"}, {"password", "secret1"}, {"invite_code", "x"}});
  EXPECT_EQ(created.code(), 200);
  EXPECT_EQ(created.data().at("username"), "Annie");
  const Answer taken = post("/auth/register", {{"username", "annie"}, {"password", "other12"}});
  EXPECT_EQ(taken.code(), 409);
  EXPECT_EQ(taken.message(), "User already exists");
}

// Wrong password and unknown name give the same message, so the answer does not reveal which names
// exist. Logging in as "ANNIE" works for the account registered as "annie".
TEST_F(Api, login_gives_a_token_that_verifies_until_it_expires_and_login_renews_it) {
  sign_up("annie");
  EXPECT_EQ(post("/auth/login", {{"username", "annie"}, {"password", "wrong12"}}).message(),
            "Invalid username or password");
  EXPECT_EQ(post("/auth/login", {{"username", "nobody"}, {"password", "secret1"}}).message(),
            "Invalid username or password");
  const std::string token = log_in("ANNIE", "secret1");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(post("/auth/verify", {{"username", "annie"}, {"token", token}}).code(), 200);
  // A token belongs to one user, so presenting it under another name fails verification.
  EXPECT_EQ(post("/auth/verify", {{"username", "other"}, {"token", token}}).code(), 401);

  // Advancing by exactly the 60'000 ms lifetime expires the token, so a token is valid only
  // strictly before issue time plus lifetime. Both the verify endpoint and the file listing refuse
  // it.
  now_ += 60'000;
  const Answer expired = post("/auth/verify", {{"username", "annie"}, {"token", token}});
  EXPECT_EQ(expired.code(), 401);
  EXPECT_NE(expired.message().find("Token"), std::string::npos);
  const Answer listing = get("/files", {{"username", "annie"}}, token);
  EXPECT_EQ(listing.code(), 401);
  EXPECT_EQ(listing.message(), "Token is invalid or expired, please log in again");

  // A fresh login issues a different token, and that token works where the expired one was
  // refused.
  const std::string renewed = log_in("annie", "secret1");
  EXPECT_NE(renewed, token);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, renewed).code(), 200);
}

// The password change is sent without a bearer token; only the current password authorizes it. The
// order of checks is that a wrong current password gives 401, a one-character new password gives
// 400, and only the third request changes the password.
TEST_F(Api, changing_the_password_ends_every_session_and_only_the_new_one_logs_in) {
  const std::string token = sign_up("annie");
  EXPECT_EQ(
      post("/auth/change_password",
           {{"username", "annie"}, {"current_password", "nope123"}, {"new_password", "better1"}})
          .code(),
      401);
  EXPECT_EQ(post("/auth/change_password",
                 {{"username", "annie"}, {"current_password", "secret1"}, {"new_password", "x"}})
                .code(),
            400);
  EXPECT_EQ(
      post("/auth/change_password",
           {{"username", "annie"}, {"current_password", "secret1"}, {"new_password", "better1"}})
          .code(),
      200);
  // The token issued before the change is refused afterwards, and so is the old password.
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 401);
  EXPECT_EQ(post("/auth/login", {{"username", "annie"}, {"password", "secret1"}}).code(), 401);
  log_in("annie", "better1");
}

// One document and one version exist before deletion, so the fresh account below can show that
// neither survives the deletion.
TEST_F(Api, deleting_the_account_removes_documents_versions_and_tokens) {
  const std::string token = sign_up("annie");
  save("annie", token, "a.md", "text");
  post("/files/history/create", {{"username", "annie"}, {"filename", "a.md"}, {"content", "text"}},
       token);
  // A wrong password leaves the account intact, so only the second request deletes it.
  EXPECT_EQ(post("/auth/delete_account", {{"username", "annie"}, {"password", "wrong12"}}).code(),
            401);
  EXPECT_EQ(post("/auth/delete_account", {{"username", "annie"}, {"password", "secret1"}}).code(),
            200);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 401);

  // Registering the same name again gives an empty account. The old document list is not
  // inherited, and neither is the version history.
  const std::string fresh = sign_up("annie");
  EXPECT_TRUE(get("/files", {{"username", "annie"}}, fresh).data().at("files").empty());
  EXPECT_TRUE(version_contents("annie", fresh, "a.md").empty());
}

// The clock is set to a value ending in 123 so the saved time can be checked exactly. The second
// save stores a folder marker: a name ending in "/" whose content is a small JSON text.
TEST_F(Api, documents_and_folder_markers_round_trip) {
  const std::string token = sign_up("annie");
  now_ = 1'700'000'000'123;
  const Answer saved = save("annie", token, "notes/today.md", "# Today");
  EXPECT_EQ(saved.data().at("last_modified"), 1'700'000'000'123);
  save("annie", token, "notes/", R"({"meta":"folder"})");

  const json files = get("/files", {{"username", "annie"}}, token).data().at("files");
  // Both entries carry the same time, and the marker "notes/" is listed before "notes/today.md".
  // The marker's entry has exactly the three keys compared below.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], json({{"name", "notes/"},
                            {"content", R"({"meta":"folder"})"},
                            {"last_modified", 1'700'000'000'123}}));
  EXPECT_EQ(files[1].at("content"), "# Today");

  const Answer content =
      get("/files/content", {{"username", "annie"}, {"filename", "notes/today.md"}}, token);
  EXPECT_EQ(content.data().at("content"), "# Today");
  EXPECT_EQ(content.data().at("last_modified"), 1'700'000'000'123);
  EXPECT_EQ(get("/files/content", {{"username", "annie"}, {"filename", "gone.md"}}, token).code(),
            404);

  // The first delete removes the marker and answers true. The repeat below answers 200 with false.
  EXPECT_EQ(post("/files/delete", {{"username", "annie"}, {"filename", "notes/"}}, token)
                .data()
                .at("deleted"),
            true);
  // Deleting a name the service never had still succeeds: the user's intent holds.
  EXPECT_EQ(post("/files/delete", {{"username", "annie"}, {"filename", "notes/"}}, token)
                .data()
                .at("deleted"),
            false);
  // Only the document is left; deleting the marker did not remove the document whose name starts
  // with it.
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).data().at("files").size(), 1u);
}

// A save may carry its token as a "token" field in the JSON body instead of the Authorization
// header. A wrong body token gets 401.
TEST_F(Api, the_token_may_travel_in_the_body_of_a_save) {
  const std::string token = sign_up("annie");
  EXPECT_EQ(
      post("/files/save",
           {{"username", "annie"}, {"token", token}, {"filename", "b.md"}, {"content", "beacon"}})
          .code(),
      200);
  EXPECT_EQ(post("/files/save",
                 {{"username", "annie"}, {"token", "0000"}, {"filename", "b.md"}, {"content", "x"}})
                .code(),
            401);
  // A GET with the token in its query string is refused, so only the header or a save body carries
  // a token.
  EXPECT_EQ(
      get("/files/content", {{"username", "annie"}, {"filename", "b.md"}, {"token", token}}).code(),
      401);
}

// Four kinds of token are tried against Annie's data: none, garbage, the username itself, and
// Bob's valid token. Every one must fail on all eight user endpoints.
TEST_F(Api, every_user_endpoint_refuses_missing_wrong_and_foreign_tokens) {
  const std::string annie = sign_up("annie");
  const std::string bob = sign_up("bobby");
  save("annie", annie, "secret.md", "annie's");
  post("/files/history/create",
       {{"username", "annie"}, {"filename", "secret.md"}, {"content", "v1"}}, annie);

  // One body serves all five POST endpoints, with fields for saves, version creation, restore and
  // delete, so a refusal cannot come from a missing field.
  const json body = {
      {"username", "annie"}, {"filename", "secret.md"}, {"content", "evil"}, {"version_id", 1}};
  const std::map<std::string, std::string, std::less<>> query = {{"username", "annie"},
                                                                 {"filename", "secret.md"}};
  for (const std::string& token :
       {std::string(), std::string("not-a-token"), std::string("annie"), bob}) {
    // The loop variable is a std::string copy, built from each string literal in the list.
    for (const std::string path : {"/files/save", "/files/delete", "/files/history/create",
                                   "/files/history/restore", "/files/history/delete"}) {
      EXPECT_EQ(post(path, body, token).code(), 401) << path << " with " << token;
    }
    for (const std::string path : {"/files", "/files/content", "/files/history/list"}) {
      EXPECT_EQ(get(path, query, token).code(), 401) << path << " with " << token;
    }
  }
  // Bob's own name with his token reaches only his own (empty) space.
  EXPECT_TRUE(get("/files", {{"username", "bobby"}}, bob).data().at("files").empty());
  EXPECT_EQ(get("/files/content", {{"username", "bobby"}, {"filename", "secret.md"}}, bob).code(),
            404);
  EXPECT_EQ(get("/files/content", query, annie).data().at("content"), "annie's");
  EXPECT_EQ(version_contents("annie", annie, "secret.md"), std::vector<std::string>{"v1"});
}

// Each body is sent raw to /files/save with a valid token, and each must produce its exact
// message. The order in the table shows the order of checks: parse, then object shape, then
// "filename" before "content", then the type of each field, then the name's segments and
// characters. The username is checked after those two fields, since the last case has both of them
// and only lacks the name.
TEST_F(Api, malformed_requests_get_clear_400_answers) {
  const std::string token = sign_up("annie");
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {"not json", "Request body is not valid JSON"},
      {"[1,2]", "Request body must be a JSON object"},
      {"", "Request body is not valid JSON"},
      {R"({"username":"annie","content":"x"})", "Missing field 'filename'"},
      {R"({"username":"annie","filename":"a.md"})", "Missing field 'content'"},
      {R"({"username":"annie","filename":"a.md","content":42})",
       "Field 'content' must be a string"},
      {R"({"username":"annie","filename":7,"content":"x"})", "Field 'filename' must be a string"},
      {R"({"username":"annie","filename":"../x","content":"x"})",
       R"(File name contains a "." or ".." segment)"},
      {R"({"username":"annie","filename":"a\u0000b","content":"x"})",
       "File name contains a control character"},
      {R"({"filename":"a.md","content":"x"})", "Missing field 'username'"},
  };
  // After every case the document list is checked to be still empty, so none of these bodies saved
  // anything.
  for (const auto& c : cases) {
    const Answer answer = post_raw("/files/save", c.body, token);
    EXPECT_EQ(answer.code(), 400) << c.body;
    EXPECT_EQ(answer.message(), c.message) << c.body;
  }
  // The same JSON parse error reaches /auth/login, which needs no token.
  EXPECT_EQ(post_raw("/auth/login", "{", "").message(), "Request body is not valid JSON");
  // "version_ids" given as the string "1" is refused; the list form must be a JSON array of
  // integers, each at least 1.
  EXPECT_EQ(post("/files/history/delete",
                 {{"username", "annie"}, {"filename", "a.md"}, {"version_ids", "1"}}, token)
                .message(),
            "Field 'version_ids' must be a list of whole numbers of at least 1");
  EXPECT_TRUE(get("/files", {{"username", "annie"}}, token).data().at("files").empty());
}

// `levels` objects inside each other: {"a":{"a":1}} for two.
std::string nested_objects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  text += '1';
  text.append(static_cast<std::size_t>(levels), '}');
  return text;
}

// The body object is itself one level. Content nested kMaxJsonDepth - 1 deep therefore makes a
// body exactly kMaxJsonDepth deep, which is accepted, and one more level is refused. The expected
// message names 64, so it has to change together with kMaxJsonDepth.
TEST_F(Api, bodies_nested_past_the_limit_are_refused_while_parsing) {
  const std::string token = sign_up("annie");
  const auto save_content = [&](const std::string& content) {
    return post_raw("/files/save",
                    R"({"username":"annie","filename":"deep.md","content":)" + content + "}",
                    token);
  };
  const std::string too_deep = "Request body is nested deeper than 64 levels";

  // The body itself is the first level, so the content may nest one level less than the limit,
  // and it comes back as the compact JSON text it was sent as.
  const std::string deepest = nested_objects(api::kMaxJsonDepth - 1);
  // Unlike the number 42 in the malformed cases, an object given as content is accepted. It is
  // stored as text, as the earlier comment notes.
  EXPECT_EQ(save_content(deepest).code(), 200);
  EXPECT_EQ(get("/files/content", {{"username", "annie"}, {"filename", "deep.md"}}, token)
                .data()
                .at("content"),
            deepest);
  EXPECT_EQ(save_content(nested_objects(api::kMaxJsonDepth)).message(), too_deep);
  // Deep enough to exhaust the stack of anything that walks the value recursively.
  EXPECT_EQ(save_content(nested_objects(70'000)).message(), too_deep);
  // Arrays count toward the same depth limit as objects. The login body is refused by the depth
  // check, not by any field check.
  EXPECT_EQ(
      post_raw("/auth/login", std::string(100'000, '[') + std::string(100'000, ']')).message(),
      too_deep);
}

// Each create moves the clock one second, and every request sends "timestamp": 1. The first listed
// version carries now_, not 1, so the stored time comes from the server's clock.
TEST_F(Api, history_lists_newest_first_and_deletes_one_some_or_all) {
  const std::string token = sign_up("annie");
  const auto create = [&](const std::string& content) {
    now_ += 1000;
    return post(
        "/files/history/create",
        {{"username", "annie"}, {"filename", "a.md"}, {"content", content}, {"timestamp", 1}},
        token);
  };
  for (const char* content : {"v1", "v2", "v3", "v4", "v5"}) EXPECT_EQ(create(content).code(), 200);
  const json history =
      get("/files/history/list", {{"username", "annie"}, {"filename", "a.md"}}, token)
          .data()
          .at("history");
  // Versions are numbered 1 to 5 in creation order and listed newest first. The size of "v5" is 2.
  ASSERT_EQ(history.size(), 5u);
  EXPECT_EQ(history[0],
            json({{"version_id", 5}, {"timestamp", now_}, {"size", 2}, {"excerpt", "v5"}}));

  const auto remove = [&](json fields) {
    fields["username"] = "annie";
    fields["filename"] = "a.md";
    return post("/files/history/delete", fields, token);
  };
  // Deleting version 2 removes one version; deleting it again gives 404. In the list form, the
  // unknown id 99 is skipped without an error, and 1 and 3 are removed, so "deleted" is 2.
  EXPECT_EQ(remove({{"version_id", 2}}).data().at("deleted"), 1);
  EXPECT_EQ(remove({{"version_id", 2}}).code(), 404);
  EXPECT_EQ(remove({{"version_ids", {1, 3, 99}}}).data().at("deleted"), 2);
  EXPECT_EQ(version_contents("annie", token, "a.md"), (std::vector<std::string>{"v5", "v4"}));
  // A version_id of "0", given as a string, removes every remaining version; here that means v5
  // and v4, so "deleted" is 2.
  EXPECT_EQ(remove({{"version_id", "0"}}).data().at("deleted"), 2);
  EXPECT_TRUE(version_contents("annie", token, "a.md").empty());
}

// Each conditional request sends "expected_last_modified". A value of 0 means the device expects
// no document, and any other value must equal the stored time, or the request gets 409 and nothing
// changes.
TEST_F(Api, a_save_or_delete_based_on_an_older_copy_is_refused_and_changes_nothing) {
  const std::string token = sign_up("annie");
  const auto conditional = [&](const std::string& path, const std::string& content,
                               store::Millis expected) {
    return post(path,
                {{"username", "annie"},
                 {"filename", "a.md"},
                 {"content", content},
                 {"expected_last_modified", expected}},
                token);
  };
  const auto stored = [&] {
    return get("/files/content", {{"username", "annie"}, {"filename", "a.md"}}, token).data();
  };

  // No document exists yet, so expecting time 5 is refused.
  EXPECT_EQ(conditional("/files/save", "new", 5).code(), 409)
      << "a device that saw a copy finds none";
  const Answer created = conditional("/files/save", "first", 0);
  ASSERT_EQ(created.code(), 200);
  const store::Millis first = created.data().at("last_modified");
  // Expecting no document once the document exists is refused with this message.
  EXPECT_EQ(conditional("/files/save", "other new", 0).message(),
            "The document changed on the service");

  // Same clock: the next copy still gets a later time, so a time names one copy.
  const Answer second = conditional("/files/save", "second", first);
  ASSERT_EQ(second.code(), 200);
  EXPECT_GT(second.data().at("last_modified").get<store::Millis>(), first);
  // The older time is refused, and the stored content stays "second".
  EXPECT_EQ(conditional("/files/save", "stale", first).code(), 409);
  EXPECT_EQ(stored().at("content"), "second");
  // A save without "expected_last_modified" always overwrites, whatever time is stored.
  EXPECT_EQ(save("annie", token, "a.md", "without a condition").code(), 200);

  // Delete follows the same rule: an old time is refused and the text survives. Only the current
  // time, read back just before, removes it.
  EXPECT_EQ(conditional("/files/delete", "", first).code(), 409);
  EXPECT_EQ(stored().at("content"), "without a condition");
  EXPECT_EQ(conditional("/files/delete", "", stored().at("last_modified")).data().at("deleted"),
            true);
  // Once the document is gone, any expected time gives 200 with "deleted" false rather than 409.
  EXPECT_EQ(conditional("/files/delete", "", 12345).data().at("deleted"), false)
      << "already gone is what was asked";
}

// Creating a version with the same text as the newest version answers with that version's id and
// adds nothing. A repeat of an older text, with "changed" in between, is stored again, giving
// three versions newest first.
TEST_F(Api, a_version_of_the_text_the_newest_version_holds_is_not_stored_twice) {
  const std::string token = sign_up("annie");
  const auto create = [&](const std::string& content) {
    return post("/files/history/create",
                {{"username", "annie"}, {"filename", "a.md"}, {"content", content}}, token);
  };
  const Answer first = create("text");
  EXPECT_EQ(create("text").data().at("version_id"), first.data().at("version_id"));
  create("changed");
  create("text");
  EXPECT_EQ(version_contents("annie", token, "a.md"),
            (std::vector<std::string>{"text", "changed", "text"}));
}

// Two versions exist, "first" (id 1) and "second" (id 2), and then a plain save writes "typed
// since" without making a version.
TEST_F(Api, restoring_keeps_unversioned_text_and_makes_the_restored_text_newest) {
  const std::string token = sign_up("annie");
  const json version = {{"username", "annie"}, {"filename", "a.md"}};
  post("/files/history/create", {{"username", "annie"}, {"filename", "a.md"}, {"content", "first"}},
       token);
  post("/files/history/create",
       {{"username", "annie"}, {"filename", "a.md"}, {"content", "second"}}, token);
  save("annie", token, "a.md", "typed since");  // auto-saved, never versioned

  json restore = version;
  restore["version_id"] = 1;
  // Restoring id 1 returns its text and writes it as the document. It first keeps "typed since" as
  // a version, then adds "first" as the newest, so the list reads "first", "typed since",
  // "second", "first".
  const Answer restored = post("/files/history/restore", restore, token);
  ASSERT_EQ(restored.code(), 200);
  EXPECT_EQ(restored.data().at("content"), "first");
  EXPECT_EQ(get("/files/content", {{"username", "annie"}, {"filename", "a.md"}}, token)
                .data()
                .at("content"),
            "first");
  EXPECT_EQ(version_contents("annie", token, "a.md"),
            (std::vector<std::string>{"first", "typed since", "second", "first"}));

  // An id that does not exist gives 404, and an id given as a non-numeric string gives 400.
  restore["version_id"] = 42;
  EXPECT_EQ(post("/files/history/restore", restore, token).code(), 404);
  restore["version_id"] = "x";
  EXPECT_EQ(post("/files/history/restore", restore, token).code(), 400);
}

TEST_F(Api, history_keeps_the_newest_thousand_versions) {
  const std::string token = sign_up("annie");
  // Contents "1" to kMaxVersionsPerDocument + 3 all differ, so no create is merged with the newest
  // version. The expected front "1003" and back "4" assume a limit of 1000, as the test name says.
  // Only the oldest three, "1" to "3", are dropped.
  for (std::size_t i = 1; i <= api::kMaxVersionsPerDocument + 3; ++i) {
    post("/files/history/create",
         {{"username", "annie"}, {"filename", "a.md"}, {"content", std::to_string(i)}}, token);
  }
  // With 1000 versions this reads five pages of 200 through version_contents.
  const auto contents = version_contents("annie", token, "a.md");
  ASSERT_EQ(contents.size(), api::kMaxVersionsPerDocument);
  EXPECT_EQ(contents.front(), "1003");
  EXPECT_EQ(contents.back(), "4");
}

// The guest allowance is 3 requests and the user allowance is 10. Register and login use two guest
// requests, so the verify below is the third and the next one is refused.
TEST_F(Api, rate_limits_answer_429_with_retry_after_and_users_get_more) {
  context_.settings.guest_rate = http::RatePolicy{3};
  context_.settings.user_rate = http::RatePolicy{10};
  const std::string token = sign_up("annie");  // two guest requests
  EXPECT_EQ(post("/auth/verify", {{"username", "annie"}, {"token", token}}).code(), 200);
  const Answer limited = post("/auth/verify", {{"username", "annie"}, {"token", token}});
  EXPECT_EQ(limited.code(), 429);
  // The refusal carries a 20-second wait, both in the header and in the message.
  EXPECT_EQ(limited.retry_after, "20");
  EXPECT_EQ(limited.message(), "Too many requests, please wait 20 seconds and try again");
  // Bad tokens count against the address, which is spent.
  EXPECT_EQ(get("/files", {{"username", "annie"}}, "forged").code(), 429);

  // Requests with a valid token draw on a separate user allowance, so all ten succeed while the
  // guest allowance is spent. The eleventh is refused, and six seconds later one more passes.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 200);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 429);
  now_ += 6000;
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 200);
}

// Login failures are counted per account and client address, with the account name compared
// without regard to case. Five failures are allowed freely, and after that each failure starts a
// wait that doubles: 1, 2, then 4 seconds.
TEST_F(Api, wrong_passwords_from_one_address_wait_longer_each_time_and_hold_back_only_it) {
  sign_up("annie");
  const auto login = [&](const std::string& address, const std::string& password) {
    address_ = address;
    return post("/auth/login", {{"username", "annie"}, {"password", password}});
  };
  const std::string guesser = "203.0.113.9";
  // A few typing mistakes cost nothing; every spelling of the name counts the same.
  for (const std::string username : {"annie", "ANNIE", "Annie", "annie", "annie"}) {
    address_ = guesser;
    EXPECT_EQ(post("/auth/login", {{"username", username}, {"password", "wrong1"}}).code(), 401);
  }
  // Then even the right password waits, or the answer would tell a guess was right; each wrong
  // one doubles the wait.
  for (const int wait : {1, 2, 4}) {
    // While a wait is pending, even the right password from the guessing address gets 429. The
    // Retry-After value and the message both carry the same number of seconds.
    const Answer limited = login(guesser, "secret1");
    EXPECT_EQ(limited.code(), 429);
    EXPECT_EQ(limited.retry_after, std::to_string(wait));
    EXPECT_EQ(limited.message(), "Too many failed logins for this account, please wait " +
                                     std::to_string(wait) + " seconds and try again");
    // Meanwhile the owner, elsewhere, is not held back.
    EXPECT_EQ(login("198.51.100.7", "secret1").code(), 200);
    // Advancing by exactly the wait lets the next attempt through. That attempt is another wrong
    // guess, which sets the next, doubled wait.
    now_ += wait * 1000;
    EXPECT_EQ(login(guesser, "wrong1").code(), 401);
  }
  // The other endpoints that check a password share the count.
  EXPECT_EQ(login(guesser, "wrong1").code(), 429);
  EXPECT_EQ(post("/auth/delete_account", {{"username", "annie"}, {"password", "secret1"}}).code(),
            429);
  EXPECT_EQ(
      post("/auth/change_password",
           {{"username", "annie"}, {"current_password", "secret1"}, {"new_password", "secret2"}})
          .code(),
      429);

  // The right password after the wait starts the count over.
  now_ += 8000;
  EXPECT_EQ(login(guesser, "secret1").code(), 200);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login(guesser, "wrong1").code(), 401);
  EXPECT_EQ(login(guesser, "wrong1").code(), 429);
  // So does a quiet login window after the wait.
  now_ += 2000 + 15 * 60'000;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login(guesser, "wrong1").code(), 401);
}

TEST_F(Api, guesses_spread_over_addresses_meet_a_per_account_ceiling_the_owners_addresses_pass) {
  // This allows three failures per account across all addresses, then one more every 15 minutes /
  // 3 = 5 minutes, which is the "300" seconds checked below.
  context_.settings.failed_logins = http::RatePolicy{3, 15 * 60'000};  // then one every 5 minutes
  address_ = "198.51.100.7";
  sign_up("annie");  // logs in from there, which makes the address known
  // The same attack on an account and on a name nobody registered gets the same answers, so the
  // limits do not reveal which names exist.
  const auto attack = [&](const std::string& username) {
    std::vector<std::tuple<int, std::string, std::string>> answers;
    for (const std::string address : {"203.0.113.1", "203.0.113.2", "203.0.113.3", "203.0.113.4"}) {
      address_ = address;
      const Answer answer = post("/auth/login", {{"username", username}, {"password", "wrong1"}});
      answers.emplace_back(answer.code(), answer.message(), answer.retry_after);
    }
    address_ = "203.0.113.5";  // a new address with the right password
    const Answer answer = post("/auth/login", {{"username", username}, {"password", "secret1"}});
    answers.emplace_back(answer.code(), answer.message(), answer.retry_after);
    return answers;
  };
  // The attack on the unregistered name must give exactly the same codes, messages and waits as
  // the attack on the real account.
  const auto on_annie = attack("annie");
  EXPECT_EQ(on_annie, attack("nobody"));
  ASSERT_EQ(on_annie.size(), 5u);
  // Guesses one to three get 401, the fourth gets 429 with a 300-second wait, and even the right
  // password from a fresh address is refused.
  EXPECT_EQ(std::get<0>(on_annie[2]), 401);
  EXPECT_EQ(std::get<0>(on_annie[3]), 429);
  EXPECT_EQ(std::get<2>(on_annie[3]), "300");
  EXPECT_EQ(std::get<0>(on_annie[4]), 429);

  // An address the account logged in from before is not held to the ceiling.
  address_ = "198.51.100.7";
  EXPECT_EQ(post("/auth/login", {{"username", "annie"}, {"password", "secret1"}}).code(), 200);
  EXPECT_EQ(post("/auth/login", {{"username", "annie"}, {"password", "wrong1"}}).code(), 401);
  // Nor is another account.
  address_ = "203.0.113.5";
  // sign_up checks the new account's registration and login internally, from an address the attack
  // used; the ceiling on "annie" does not hold back a different account.
  sign_up("bobby");
  // After the refill a new address gets in again.
  now_ += 300'000;
  EXPECT_EQ(post("/auth/login", {{"username", "annie"}, {"password", "secret1"}}).code(), 200);
}

// A login returns a 64-character renewal token, valid for renewal_lifetime_ms (600'000 ms) from
// the login time.
TEST_F(Api, a_renewal_token_renews_once_and_its_second_use_ends_the_session) {
  sign_up("annie");
  const Answer login = post("/auth/login", {{"username", "annie"}, {"password", "secret1"}});
  const std::string first_renewal = login.data().at("renewal_token");
  EXPECT_EQ(first_renewal.size(), 64u);
  EXPECT_EQ(login.data().at("renewal_expires_at"), now_ + 600'000);

  // The access token expires; the renewal token gets a new pair without the password.
  now_ += 60'000;
  // A second, separate session is opened so the end of the test can show that reuse ends only the
  // first session.
  const std::string other_session = log_in("annie", "secret1");
  // Renewal needs no password or bearer token. It returns a new access token valid for another
  // 60'000 ms and a new renewal token.
  const Answer renewed = post("/auth/renew", {{"renewal_token", first_renewal}});
  ASSERT_EQ(renewed.code(), 200) << renewed.message();
  EXPECT_EQ(renewed.data().at("username"), "annie");
  EXPECT_EQ(renewed.data().at("expires_at"), now_ + 60'000);
  const std::string token = renewed.data().at("token");
  const std::string second_renewal = renewed.data().at("renewal_token");
  EXPECT_NE(second_renewal, first_renewal);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 200);

  // The first one again: someone else holds a copy, so the whole session ends.
  const Answer reused = post("/auth/renew", {{"renewal_token", first_renewal}});
  EXPECT_EQ(reused.code(), 401);
  EXPECT_EQ(reused.message(), "Renewal token is invalid or expired, please log in again");
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 401);
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", second_renewal}}).code(), 401);
  // Only that session: the account's other login lives on.
  EXPECT_EQ(get("/files", {{"username", "annie"}}, other_session).code(), 200);

  // A made-up renewal token gets 401, and a body without the field gets 400 with the missing-field
  // message.
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", "forged"}}).code(), 401);
  EXPECT_EQ(post("/auth/renew", json::object()).message(), "Missing field 'renewal_token'");
}

TEST_F(Api, a_renewal_token_expires) {
  sign_up("annie");
  const Answer login = post("/auth/login", {{"username", "annie"}, {"password", "secret1"}});
  // At exactly the renewal lifetime the token is refused, so it is valid only strictly before
  // expiry.
  now_ += 600'000;
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", login.data().at("renewal_token")}}).code(), 401);
}

// Three separate logins give three independent sessions, each a pair of access token and renewal
// token.
TEST_F(Api, logging_out_ends_the_session_by_either_token) {
  sign_up("annie");
  const auto session = [&] {
    const Answer login = post("/auth/login", {{"username", "annie"}, {"password", "secret1"}});
    return std::pair<std::string, std::string>{login.data().at("token"),
                                               login.data().at("renewal_token")};
  };
  const auto [token, renewal] = session();
  const auto [other_token, other_renewal] = session();
  const auto [third_token, third_renewal] = session();

  // By the access token, in the header: its renewal token ends with it.
  EXPECT_EQ(post("/auth/logout", json::object(), token).code(), 200);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 401);
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", renewal}}).code(), 401);
  // Again, or with a token nobody knows: the session is over either way.
  EXPECT_EQ(post("/auth/logout", json::object(), token).code(), 200);
  EXPECT_EQ(post("/auth/logout", {{"token", "forged"}}).code(), 200);

  // By the renewal token alone, as a page whose access token expired does.
  EXPECT_EQ(post("/auth/logout", {{"renewal_token", other_renewal}}).code(), 200);
  EXPECT_EQ(get("/files", {{"username", "annie"}}, other_token).code(), 401);

  // Without an access token in the header or either token in the body, the request is refused with
  // a missing-field message; the third session is untouched and still renews.
  EXPECT_EQ(post("/auth/logout", json::object()).message(), "Missing field 'token'");
  EXPECT_EQ(get("/files", {{"username", "annie"}}, third_token).code(), 200);
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", third_renewal}}).code(), 200);
}

TEST_F(Api, a_password_change_or_deletion_ends_every_renewal_token) {
  sign_up("annie");
  const auto renewal_of_new_login = [&] {
    return post("/auth/login", {{"username", "annie"}, {"password", "secret1"}})
        .data()
        .at("renewal_token")
        .get<std::string>();
  };
  // Taken before the password change, so the change can be shown to revoke it.
  const std::string before_change = renewal_of_new_login();
  const Answer changed =
      post("/auth/change_password",
           {{"username", "annie"}, {"current_password", "secret1"}, {"new_password", "secret2"}});
  ASSERT_EQ(changed.code(), 200);
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", before_change}}).code(), 401);
  // The one who changed it goes on with the session in the answer.
  const std::string token = changed.data().at("token");
  EXPECT_EQ(get("/files", {{"username", "annie"}}, token).code(), 200);
  const std::string after_change = changed.data().at("renewal_token");

  // Deleting the account revokes the renewal token the password change had just issued.
  EXPECT_EQ(post("/auth/delete_account", {{"username", "annie"}, {"password", "secret2"}}).code(),
            200);
  EXPECT_EQ(post("/auth/renew", {{"renewal_token", after_change}}).code(), 401);
}

TEST_F(Api, a_guest_upload_is_served_for_its_lifetime_and_then_swept_away) {
  // The process id in the folder name keeps concurrent test runs from sharing a folder. prepare()
  // must run before a body file is written into incoming().
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quillory-uploads-test-" + std::to_string(::getpid()));
  context_.settings.uploads.folder = uploads::UploadFolder(dir);
  context_.settings.uploads.folder.prepare();
  const auto body = context_.settings.uploads.folder.incoming() / "body";
  // A multipart body with boundary "b" and one file part named "files[]" holding "hello". The
  // request points at this file through body_file instead of carrying the bytes itself.
  std::ofstream(body, std::ios::binary)
      << "--b\r\nContent-Disposition: form-data; name=\"files[]\"; filename=\"n.txt\"\r\n\r\n"
         "hello\r\n--b--\r\n";
  http::Request request = api_request(http::Method::post, "/external/upload", "");
  request.content_type = "multipart/form-data; boundary=b";
  request.body_file = body.string();
  const Answer sent = send(request);
  ASSERT_EQ(sent.code(), 200) << sent.message();
  // The upload answer lists URLs at the top level, not under "data". Dropping the URL's first nine
  // characters gives the name that file_path resolves on disk.
  const std::string url = sent.body.at("urls").at(0);
  const auto stored = context_.settings.uploads.folder.file_path(url.substr(9));
  // Downloads go to the router directly, because the served body is the file's bytes rather than
  // JSON and would fail send()'s parsing.
  const auto served = [&] {
    http::Request download;
    download.path = url;
    return router_.handle(download);
  };
  EXPECT_EQ(served().body, "hello");

  // At exactly the guest lifetime the file is still served, and a sweep removes nothing.
  now_ += context_.settings.uploads.guest_lifetime_ms;
  EXPECT_EQ(served().status, 200);
  EXPECT_EQ(api::sweep_guest_uploads(context_), 0u);
  // One millisecond later, downloads are refused while the file is still on disk; only the sweep
  // deletes it, and it reports one removal.
  now_ += 1;
  EXPECT_EQ(served().status, 404);
  EXPECT_TRUE(std::filesystem::exists(stored));
  EXPECT_EQ(api::sweep_guest_uploads(context_), 1u);
  EXPECT_FALSE(std::filesystem::exists(stored));
  std::filesystem::remove_all(dir);
}

// Adds a shared document and a long-lived owner token on top of the Api fixture. Every share test
// starts with "plan.md" saved by "annie".
class Shares : public Api {
 protected:
  // 24 × 60 × 60 × 1000 = 86'400'000 ms, one day on the test clock.
  static constexpr store::Millis kDay = 24LL * 60 * 60 * 1000;

  Shares() {
    // The clock moves by days here; the owner stays logged in throughout.
    context_.settings.token_lifetime_ms = 36500 * kDay;
    owner_ = sign_up("annie");
    EXPECT_EQ(save("annie", owner_, "plan.md", "the plan").code(), 200);
  }

  // Starts from an edit-mode share of plan.md; update() replaces any of these keys the test
  // passes. Returns an empty id if creation fails.
  std::string create(const json& fields) {
    json body = {{"username", "annie"}, {"filename", "plan.md"}, {"mode", "edit"}};
    body.update(fields);
    const Answer created = post("/share/create", body, owner_);
    EXPECT_EQ(created.code(), 200) << created.message();
    return created.code() == 200 ? created.data().at("share_id").get<std::string>() : "";
  }

  // Opening a share sends no token, as a visitor without an account would.
  Answer open(const std::string& id, const json& fields = json::object()) {
    json body = {{"share_id", id}};
    body.update(fields);
    return post("/share/get", body);
  }

  // Only the status is read, since the page body need not be JSON. The address is set here because
  // this bypasses send().
  int page_status(const std::string& id) {
    http::Request request = api_request(http::Method::get, "/share/view", "");
    request.query = {{"share_id", id}};
    request.client_address = address_;
    return router_.handle(request).status;
  }

  std::string owner_;
};

// At one millisecond before seven days the link still hands out the text with edit rights and an
// expiry of created + 7 days.
TEST_F(Shares, a_link_expires_with_the_clock_and_then_hands_out_no_text) {
  const std::string id = create({{"expire_days", 7}});
  const store::Millis created = now_;
  now_ = created + 7 * kDay - 1;
  const Answer before = open(id);
  EXPECT_EQ(before.data().at("content"), "the plan");
  EXPECT_TRUE(before.data().at("can_edit"));
  EXPECT_EQ(before.data().at("expires_at"), created + 7 * kDay);
  EXPECT_EQ(page_status(id), 200);

  // At exactly seven days the link has expired. The answer is still 200, but it carries an expiry
  // message, empty content, a null time and no edit rights, and the page answers 410.
  now_ = created + 7 * kDay;
  const Answer after = open(id);
  EXPECT_EQ(after.code(), 200);
  EXPECT_EQ(after.message(), "Share link has expired");
  EXPECT_TRUE(after.data().at("is_expired"));
  EXPECT_FALSE(after.data().at("can_edit"));
  EXPECT_EQ(after.data().at("content"), "");
  EXPECT_TRUE(after.data().at("last_modified").is_null());
  EXPECT_EQ(page_status(id), 410);
  // An edit on an expired link is refused with 403, even with the owner's token as editor token.
  const Answer late =
      post("/share/update",
           {{"share_id", id}, {"content", "late"}, {"base_version", 1}, {"editor_token", owner_}});
  EXPECT_EQ(late.code(), 403);
  EXPECT_EQ(late.message(), "Share link has expired, cannot edit");
  const Answer listed = get("/share/list", {{"username", "annie"}}, owner_);
  EXPECT_TRUE(listed.data().at("shares").at(0).at("is_expired"));

  // The owner gives it a new lease from now.
  EXPECT_EQ(
      post("/share/properties",
           {{"username", "annie"}, {"share_id", id}, {"mode", "edit"}, {"expire_days", 30}}, owner_)
          .data()
          .at("expires_at"),
      now_ + 30 * kDay);
  EXPECT_EQ(open(id).data().at("content"), "the plan");
}

TEST_F(Shares, a_link_that_never_expires_stays_readable) {
  EXPECT_EQ(save("annie", owner_, "forever.md", "kept").code(), 200);
  // An expire_days of 0 gives a null "expires_at", and the link is still readable after ten years
  // of clock time.
  const std::string id = create({{"filename", "forever.md"}, {"expire_days", 0}});
  now_ += 3650 * kDay;
  const Answer opened = open(id);
  EXPECT_EQ(opened.data().at("content"), "kept");
  EXPECT_TRUE(opened.data().at("expires_at").is_null());
  EXPECT_FALSE(opened.data().at("is_expired"));
}

TEST_F(Shares, wrong_passwords_are_limited_per_link_across_addresses_and_per_address_across_links) {
  const std::string id = create({{"share_password", "view-pw"}});
  // Three addresses use up their own allowance, and with it the link's.
  for (const std::string address : {"198.51.100.1", "198.51.100.2", "198.51.100.3"}) {
    address_ = address;
    for (int guess = 0; guess < 10; ++guess) {
      EXPECT_EQ(open(id, {{"password", "guess" + std::to_string(guess)}}).code(), 401);
    }
    EXPECT_EQ(open(id, {{"password", "view-pw"}}).code(), 429) << "address " << address;
  }
  // After thirty wrong guesses from three addresses, the link itself is locked. A fourth address
  // with the right password gets 429, the link-level message and a wait.
  address_ = "198.51.100.4";
  const Answer locked = open(id, {{"password", "view-pw"}});
  EXPECT_EQ(locked.code(), 429);
  // rfind at position 0 returning 0 checks that the message starts with this text.
  EXPECT_EQ(locked.message().rfind("Too many wrong passwords for this share link", 0), 0u);
  EXPECT_FALSE(locked.retry_after.empty());

  // After fifteen minutes the link opens again with the right password.
  now_ += 15 * 60'000;
  EXPECT_EQ(open(id, {{"password", "view-pw"}}).data().at("content"), "the plan");

  // One address guessing at one link is held back at every other link too.
  EXPECT_EQ(save("annie", owner_, "other.md", "other").code(), 200);
  const std::string other = create({{"filename", "other.md"}, {"share_password", "other-pw"}});
  address_ = "198.51.100.5";
  // Ten wrong guesses at the first link from this address also block it at the second link, even
  // with that link's right password; another address opens the second link normally.
  for (int guess = 0; guess < 10; ++guess) open(id, {{"password", "nope"}});
  EXPECT_EQ(open(other, {{"password", "other-pw"}}).code(), 429);
  address_ = "198.51.100.6";
  EXPECT_EQ(open(other, {{"password", "other-pw"}}).code(), 200);
}

}  // namespace

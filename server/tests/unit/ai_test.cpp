// The AI gateway's pure parts: reading the upstream's answers, shaping them for the page, and
// the upstream's settings with the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ai/answer_shape.h"
#include "ai/chat_protocol.h"
#include "ai/upstream_settings.h"

namespace {

using namespace quillory;

// Parsing the body back and dumping the messages checks the JSON escaping of a quote, a backslash
// and a non-ASCII character, not just the values.
TEST(ChatProtocol, request_names_the_model_and_sends_instructions_then_the_callers_text) {
  const auto body = nlohmann::json::parse(
      ai::completion_request_body("m1", ai::ChatPrompt{"be brief", "quote \" and \\ and 字"}));
  EXPECT_EQ(body.at("model"), "m1");
  EXPECT_EQ(body.at("stream"), false);
  // nlohmann::json keeps object keys sorted, so "content" comes before "role" whatever order the
  // request wrote them in.
  EXPECT_EQ(
      body.at("messages").dump(),
      R"([{"content":"be brief","role":"system"},{"content":"quote \" and \\ and 字","role":"user"}])");
}

// Each row gives the upstream status and body, then the expected code and either the answer text
// or the caller's message. Whitespace is trimmed and a closed <think> block is removed, while an
// unclosed one is kept. A blank answer, bad JSON, a missing or null content and a cut-off body
// each give 502, any non-200 status gives 502 naming it, and 429 gives 503.
TEST(ChatProtocol, answers_become_the_text_or_a_failure_the_caller_can_read) {
  const struct {
    long status;
    std::string body;
    int code;
    std::string text_or_message;
  } cases[] = {
      {200, R"({"choices":[{"message":{"content":"  x^2 \n"}}]})", 200, "x^2"},
      {200, R"({"choices":[{"message":{"content":"<think>hm</think>\n\nanswer"}}]})", 200,
       "answer"},
      {200, R"({"choices":[{"message":{"content":"<think>never closed"}}]})", 200,
       "<think>never closed"},
      {200, R"({"choices":[{"message":{"content":" \n "}}]})", 502,
       "The AI service gave an empty answer, please try again"},
      {200, R"({"choices":[]})", 502, "The AI service sent an answer that could not be read"},
      {200, R"({"choices":[{"message":{"content":null}}]})", 502,
       "The AI service sent an answer that could not be read"},
      {200, R"({"choices":[{"message":{"content":"cut)", 502,
       "The AI service sent an answer that could not be read"},
      {200, "[1, 2]", 502, "The AI service sent an answer that could not be read"},
      {500, R"({"choices":[{"message":{"content":"ok"}}]})", 502,
       "The AI service failed (status 500), please try again later"},
      {302, "", 502, "The AI service failed (status 302), please try again later"},
      {429, "", 503, "The AI service is busy, please try again later"},
  };
  for (const auto& c : cases) {
    const ai::Completion completion = ai::read_completion(c.status, c.body);
    EXPECT_EQ(completion.code, c.code) << c.body;
    // value_or lets one column hold the text for answers and the message for failures.
    EXPECT_EQ(completion.text.value_or(completion.message), c.text_or_message) << c.body;
    // Every row, failures included, must leave the word "content" out of the log note.
    EXPECT_EQ(completion.log_note.find("content"), std::string::npos);
  }
}

// Only a fence around a JSON array that parses is unwrapped and written compactly; a bare array is
// also compacted, while a fenced object, a broken array, prose and a lone fence come back
// unchanged.
TEST(AnswerShape, a_fenced_json_array_is_answered_bare_and_anything_else_as_it_came) {
  const struct {
    std::string answer;
    std::string shaped;
  } cases[] = {
      {"```json\n[{\"name\": \"a\"}]\n```", R"([{"name":"a"}])"},
      {"```\n[1, 2]\n```", "[1,2]"},
      {"[1,2]", "[1,2]"},
      {"```json\n{\"name\": \"a\"}\n```", "```json\n{\"name\": \"a\"}\n```"},
      {"```json\n[broken\n```", "```json\n[broken\n```"},
      {"Table | a", "Table | a"},
      {"```", "```"},
  };
  for (const auto& c : cases) EXPECT_EQ(ai::unfenced_json_array(c.answer), c.shaped) << c.answer;
}

class UpstreamSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp only names the key file and does not create it, so each test starts with no key until
    // write_key runs.
    key_file_ =
        std::filesystem::temp_directory_path() /
        ("quillory-ai-key-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  }
  void TearDown() override { std::filesystem::remove(key_file_); }

  ai::UpstreamSettings settings(const std::string& base_url,
                                std::map<std::string, std::string> environment = {}) {
    config::Settings service;
    service.ai_base_url = base_url;
    service.ai_model = "m1";
    // ai_key_file is set only while the file exists, so deleting the file tests the path with no
    // key.
    if (std::filesystem::exists(key_file_)) service.ai_key_file = key_file_.string();
    // The lambda stands in for the process environment: only names in the given map are set.
    return ai::upstream_settings(service, [&](std::string_view name) -> std::optional<std::string> {
      const auto it = environment.find(std::string(name));
      if (it == environment.end()) return std::nullopt;
      return it->second;
    });
  }
  void write_key(const std::string& key) { std::ofstream(key_file_) << key; }

  std::filesystem::path key_file_;
};

TEST_F(UpstreamSettings, the_key_comes_trimmed_from_the_file_else_the_environment) {
  // Surrounding spaces, CR and LF are trimmed from the key. Once the key file exists, it is used
  // instead of QUILLORY_AI_KEY.
  EXPECT_EQ(settings("https://m.example/v1", {{"QUILLORY_AI_KEY", " env-key\n"}}).api_key,
            "env-key");
  write_key("file-key\r\n");
  EXPECT_EQ(settings("https://m.example/v1", {{"QUILLORY_AI_KEY", "env-key"}}).api_key, "file-key");
  // With no timeout given, the default is 60 seconds.
  EXPECT_EQ(settings("https://m.example/v1").timeout, std::chrono::seconds(60));
}

TEST_F(UpstreamSettings, refuses_keys_that_could_leak_or_split_a_header) {
  write_key("secret-1");
  // With a key, plain http is accepted only for loopback hosts, written as an IPv4 address, as
  // localhost or as bracketed IPv6.
  for (const std::string loopback :
       {"http://127.0.0.1:8080/v1", "http://localhost:11434/v1", "http://[::1]:8080"}) {
    EXPECT_EQ(settings(loopback).api_key, "secret-1") << loopback;
  }
  // try and catch rather than EXPECT_THROW, so the exact message, which names the host, can be
  // checked.
  try {
    settings("http://models.example.org:8080/v1");
    FAIL() << "a key over plain http to another machine was accepted";
  } catch (const std::runtime_error& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "the AI key would travel unencrypted to models.example.org: use an https:// "
                 "address, or a model server on this machine");
  }
  // A key that holds CRLF is refused even over https, since sending it would end the header line.
  write_key("secret\r\nX-Other: 1");
  EXPECT_THROW(settings("https://m.example/v1"), std::runtime_error);
  // Without a key, plain http anywhere is the operator's choice.
  std::filesystem::remove(key_file_);
  EXPECT_EQ(settings("http://models.example.org/v1").api_key, "");
}

}  // namespace

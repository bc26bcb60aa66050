/*
 * Tests the bridge's wire format: requests are parsed and accepted only with a token tied to the
 * page load, and the test follows that token through successive loads. It also checks the reply
 * envelopes, the escaping of strings written into scripts, and the two injected scripts.
 * BridgeTokens takes its generator as an argument, so countingTokens makes the token values
 * predictable.
 */
#include "core/bridge_protocol.hpp"

#include <gtest/gtest.h>

#include "core/script_literal.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// Hands out "t1", "t2", ... in turn.
BridgeTokens countingTokens() {
  // The lambda carries its own mutable counter, so each BridgeTokens built here starts again at
  // t1.
  return BridgeTokens([count = 0]() mutable { return "t" + std::to_string(++count); });
}

TEST(BridgeProtocol, AcceptsOnlyMessagesCarryingTheToken) {
  // A token is accepted only after beginLoad has run; the fixed generator makes t0k the current
  // one.
  BridgeTokens tokens([] { return std::string("t0k"); });
  tokens.beginLoad();
  const auto request = parseBridgeRequest(
      R"({"token":"t0k","command":"read_local_file","args":{"filePath":"/a"}})", tokens);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->command, "read_local_file");
  EXPECT_EQ(request->arguments["filePath"], "/a");

  // These are refused: a missing token, a different token, a non-string token or command, text
  // that is not JSON, and JSON that is not an object.
  for (const std::string_view refused :
       {R"({"command":"read_local_file","args":{}})", R"({"token":"other","command":"x"})",
        R"({"token":1,"command":"x"})", R"({"token":"t0k","command":3})", "not json", "[]",
        R"("t0k")"}) {
    EXPECT_FALSE(parseBridgeRequest(refused, tokens)) << refused;
  }
  // Real tokens differ from call to call and are 32 characters long.
  EXPECT_NE(makeBridgeToken(), makeBridgeToken());
  EXPECT_EQ(makeBridgeToken().size(), 32u);
}

TEST(BridgeTokens, EachPageLoadHasItsOwnToken) {
  auto tokens = countingTokens();
  // Before any load, no token is accepted, not even the empty one.
  EXPECT_FALSE(tokens.accepts(""));
  EXPECT_EQ(tokens.beginLoad(), "t1");
  EXPECT_TRUE(tokens.accepts("t1"));
  tokens.commitLoad();

  // While the next page loads, the shown page keeps its token; once it shows, only the new one.
  EXPECT_EQ(tokens.beginLoad(), "t2");
  EXPECT_TRUE(tokens.accepts("t1"));
  EXPECT_TRUE(tokens.accepts("t2"));
  tokens.commitLoad();
  EXPECT_FALSE(tokens.accepts("t1"));
  EXPECT_TRUE(tokens.accepts("t2"));

  // A load that is replaced before it commits leaves no token behind.
  tokens.beginLoad();
  // t3 is begun and at once replaced by t4; committing t4 drops both t3 and the t2 that was being
  // shown.
  EXPECT_EQ(tokens.beginLoad(), "t4");
  tokens.commitLoad();
  EXPECT_FALSE(tokens.accepts("t3"));
  EXPECT_FALSE(tokens.accepts("t2"));
  EXPECT_TRUE(tokens.accepts("t4"));
  EXPECT_FALSE(tokens.accepts(""));
}

TEST(BridgeProtocol, RepliesCarryTheValueOrTheErrorText) {
  // Keys keep their insertion order because the value is an ordered_json.
  EXPECT_EQ(replyEnvelope(Json{{"success", true}, {"path", nullptr}}),
            R"({"ok":true,"value":{"success":true,"path":null}})");
  EXPECT_EQ(replyEnvelope(Failure{"Save canceled"}), R"({"ok":false,"error":"Save canceled"})");
}

TEST(ScriptLiteral, KeepsHostileStringsInert) {
  // The string mixes quotes, closing script tags, line and paragraph separators, a template
  // literal, a backslash, a newline and a byte that is not valid UTF-8.
  const std::string hostile =
      "\");alert(1);//</script><script>x</script>\u2028\u2029'`${1}\\\n\xff";
  const auto literal = toScriptLiteral(hostile);
  // Every character of the literal is printable ASCII, so nothing in it can end a script element
  // or a JavaScript string.
  for (const char c : literal) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7F)
        << "raw byte " << static_cast<int>(static_cast<unsigned char>(c));
  }
  EXPECT_EQ(literal.find('<'), std::string::npos);
  EXPECT_EQ(literal.find('\n'), std::string::npos);
  // It parses back as the same string, its one invalid byte replaced.
  EXPECT_EQ(Json::parse(literal).get<std::string>(),
            "\");alert(1);//</script><script>x</script>\u2028\u2029'`${1}\\\n\uFFFD");

  // The event name and the payload are both written as literals, so the quote inside the path
  // comes out escaped.
  EXPECT_EQ(eventDispatchScript("open-local-file-request", "/tmp/a\"b.md"),
            R"(window.__QUILLORY__.__dispatch("open-local-file-request","/tmp/a\"b.md");)");
}

TEST(InjectedScript, WrapsTheBodiesWithTheirSettingsAndKeepsTheTokenOutOfThePagesWorld) {
  const auto page = injectedBridgeScript({"quillory-desktop", "2.6.3", "main"}, "function (s) {}");
  EXPECT_EQ(
      page,
      R"((function (s) {})({"hostTag":"quillory-desktop","version":"2.6.3","windowLabel":"main",)"
      R"("globalName":"__QUILLORY__","requestEvent":"quillory-bridge-request",)"
      R"("replyEvent":"quillory-bridge-reply"});)");
  // No token text reaches the script that runs in the page's world.
  EXPECT_EQ(page.find("token"), std::string::npos);
  EXPECT_EQ(bridgeRelayScript("t\"k", "function (s) {}"),
            R"((function (s) {})({"token":"t\"k","handlerName":"quillory",)"
            R"("requestEvent":"quillory-bridge-request","replyEvent":"quillory-bridge-reply"});)");
}

}  // namespace
}  // namespace quillory

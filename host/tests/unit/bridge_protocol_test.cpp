#include "core/bridge_protocol.hpp"

#include <gtest/gtest.h>

#include "core/script_literal.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

TEST(BridgeProtocol, AcceptsOnlyMessagesCarryingTheToken) {
  const auto request =
      parseBridgeRequest(R"({"token":"t0k","command":"read_local_file","args":{"filePath":"/a"}})", "t0k");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->command, "read_local_file");
  EXPECT_EQ(request->arguments["filePath"], "/a");

  for (const std::string_view refused :
       {R"({"command":"read_local_file","args":{}})", R"({"token":"other","command":"x"})",
        R"({"token":1,"command":"x"})", R"({"token":"t0k","command":3})", "not json", "[]",
        R"("t0k")"}) {
    EXPECT_FALSE(parseBridgeRequest(refused, "t0k")) << refused;
  }
  EXPECT_NE(makeBridgeToken(), makeBridgeToken());
  EXPECT_EQ(makeBridgeToken().size(), 32u);
}

TEST(BridgeProtocol, RepliesCarryTheValueOrTheErrorText) {
  EXPECT_EQ(replyEnvelope(Json{{"success", true}, {"path", nullptr}}),
            R"({"ok":true,"value":{"success":true,"path":null}})");
  EXPECT_EQ(replyEnvelope(Failure{"Save canceled"}), R"({"ok":false,"error":"Save canceled"})");
}

TEST(ScriptLiteral, KeepsHostileStringsInert) {
  const std::string hostile =
      "\");alert(1);//</script><script>x</script>\u2028\u2029'`${1}\\\n\xff";
  const auto literal = toScriptLiteral(hostile);
  for (const char c : literal) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << static_cast<int>(static_cast<unsigned char>(c));
  }
  EXPECT_EQ(literal.find('<'), std::string::npos);
  EXPECT_EQ(literal.find('\n'), std::string::npos);
  // It parses back as the same string, its one invalid byte replaced.
  EXPECT_EQ(Json::parse(literal).get<std::string>(),
            "\");alert(1);//</script><script>x</script>\u2028\u2029'`${1}\\\n\uFFFD");

  EXPECT_EQ(eventDispatchScript("open-local-file-request", "/tmp/a\"b.md"),
            R"(window.__QUILLORY__.__dispatch("open-local-file-request","/tmp/a\"b.md");)");
}

TEST(InjectedScript, WrapsTheBodyWithTheSettingsRecord) {
  const auto script =
      injectedBridgeScript({"tok", "quillory-desktop", "2.6.3", "main"}, "function (s) {}");
  EXPECT_EQ(script,
            R"((function (s) {})({"token":"tok","hostTag":"quillory-desktop","version":"2.6.3",)"
            R"("windowLabel":"main","globalName":"__QUILLORY__","handlerName":"quillory"});)");
}

}  // namespace
}  // namespace quillory

// Reads a JSON list of engine calls ({"method", "args"}), runs them in order on one native engine
// and prints the answers as a JSON list (null for operations that answer nothing).
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

#include "wasm_text_engine.h"

namespace {

using quillory::engine::WasmTextEngine;
using Json = nlohmann::json;
using Call = std::function<std::optional<std::string>(WasmTextEngine&, const Json&)>;

// at(k) throws on a missing index and get<T> throws on the wrong JSON type, so a malformed call
// ends in main's catch with exit code 1.
std::string s(const Json& args, std::size_t k) { return args.at(k).get<std::string>(); }
int i(const Json& args, std::size_t k) { return args.at(k).get<int>(); }
bool b(const Json& args, std::size_t k) { return args.at(k).get<bool>(); }

// Maps each method name to a lambda that unpacks the positional args and forwards them to the
// engine. The table is built once, on first use, as a function-local static. String-answering
// operations return their answer, while the index mutators return an empty optional.
const std::map<std::string, Call>& calls() {
  static const std::map<std::string, Call> table = {
      {"diff", [](WasmTextEngine& e, const Json& a) { return e.diff(s(a, 0), s(a, 1)); }},
      {"merge3", [](WasmTextEngine& e,
                    const Json& a) { return e.merge3(s(a, 0), s(a, 1), s(a, 2), s(a, 3)); }},
      {"compareVersions",
       [](WasmTextEngine& e, const Json& a) { return e.compareVersions(s(a, 0), s(a, 1)); }},
      {"indexDocument",
       [](WasmTextEngine& e, const Json& a) {
         e.indexDocument(s(a, 0), s(a, 1));
         // An empty optional tells main to record null for this step.
         return std::optional<std::string>();
       }},
      {"removeDocument",
       [](WasmTextEngine& e, const Json& a) {
         e.removeDocument(s(a, 0));
         return std::optional<std::string>();
       }},
      {"clearIndex",
       [](WasmTextEngine& e, const Json&) {
         e.clearIndex();
         return std::optional<std::string>();
       }},
      {"search", [](WasmTextEngine& e,
                    const Json& a) { return e.search(s(a, 0), i(a, 1), b(a, 2), b(a, 3)); }},
      {"findInText",
       [](WasmTextEngine& e, const Json& a) { return e.findInText(s(a, 0), s(a, 1), b(a, 2)); }},
      {"replaceAllText",
       [](WasmTextEngine& e, const Json& a) {
         return e.replaceAllText(s(a, 0), s(a, 1), s(a, 2), b(a, 3));
       }},
      {"extractTags", [](WasmTextEngine& e, const Json& a) { return e.extractTags(s(a, 0)); }},
      {"slashPalette",
       [](WasmTextEngine& e, const Json& a) {
         // The third argument is read as an int and the fourth as a bool, so a case file must give
         // them in this order and with these JSON types.
         return e.slashPalette(s(a, 0), s(a, 1), i(a, 2), b(a, 3));
       }},
      {"slashPaletteSettings",
       [](WasmTextEngine& e, const Json& a) { return e.slashPaletteSettings(s(a, 0)); }},
      {"analyze", [](WasmTextEngine& e, const Json& a) { return e.analyze(s(a, 0)); }},
      {"similarity",
       [](WasmTextEngine& e, const Json& a) { return e.similarity(s(a, 0), s(a, 1)); }},
      {"normalizePath", [](WasmTextEngine& e, const Json& a) { return e.normalizePath(s(a, 0)); }},
      {"parentPath", [](WasmTextEngine& e, const Json& a) { return e.parentPath(s(a, 0)); }},
      {"basenamePath", [](WasmTextEngine& e, const Json& a) { return e.basenamePath(s(a, 0)); }},
      {"pathBasename", [](WasmTextEngine& e, const Json& a) { return e.pathBasename(s(a, 0)); }},
      {"isHiddenCrossSearchFile",
       [](WasmTextEngine& e, const Json& a) { return e.isHiddenCrossSearchFile(s(a, 0)); }},
      {"collectFolderPaths",
       [](WasmTextEngine& e, const Json& a) { return e.collectFolderPaths(s(a, 0)); }},
  };
  return table;
}

}  // namespace

// Exit codes are 2 for a bad command line or an unreadable file, and 1 for any exception while
// parsing or running. The code is 0 only after every answer is printed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: text_engine_parity_runner CASES.json\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  try {
    // The whole file is parsed up front, so a syntax error throws before any call runs.
    const Json cases = Json::parse(input);
    // One engine serves every call, so documents indexed by earlier calls stay visible to later
    // search calls and the order in the case file matters.
    WasmTextEngine engine;
    Json answers = Json::array();
    for (const Json& call : cases) {
      // An unknown method name makes calls().at throw std::out_of_range, which aborts the whole
      // run.
      const std::optional<std::string> answer =
          calls().at(call.at("method").get<std::string>())(engine, call.at("args"));
      // Answers line up one-to-one with the input calls, with null where the operation answers
      // nothing.
      answers.push_back(answer ? Json(*answer) : Json(nullptr));
    }
    // Output is written only after every call succeeds, so a failure leaves stdout empty. dump()
    // without an indent puts the list on one line.
    std::cout << answers.dump() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "parity runner: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

/*
 * Implements WasmTextEngine by forwarding each call to an engine free function, or to the owned
 * SearchIndex or SlashPalette. The result is then written out through the matching toJson
 * overload, hiddenJson or paletteSettingsJson, so every method answers a string. Inside the class,
 * members share names with the free functions they call. Those calls are therefore qualified with
 * engine::, since the member names would otherwise hide the free functions. Only the index methods
 * and slashPalette change state; the other methods are const.
 */
#include "wasm_text_engine.h"

#include "find_replace.h"
#include "line_diff.h"
#include "merge.h"
#include "paths.h"
#include "tags.h"
#include "text_stats.h"

namespace quillory::engine {

WasmTextEngine::WasmTextEngine() = default;
WasmTextEngine::~WasmTextEngine() = default;

// diffLines runs with its default options here.
std::string WasmTextEngine::diff(const std::string& before, const std::string& after) const {
  return toJson(diffLines(before, after));
}

std::string WasmTextEngine::merge3(const std::string& base, const std::string& local,
                                   const std::string& remote, const std::string& strategy) const {
  // The strategy arrives as text and is turned into the enum by parseMergeStrategy before the
  // merge runs.
  return toJson(engine::merge3(base, local, remote, parseMergeStrategy(strategy)));
}

std::string WasmTextEngine::compareVersions(const std::string& a, const std::string& b) const {
  return toJson(engine::compareVersions(a, b));
}

void WasmTextEngine::indexDocument(const std::string& id, const std::string& text) {
  // This changes index_, so every later search call sees the document.
  index_.indexDocument(id, text);
}

void WasmTextEngine::removeDocument(const std::string& id) { index_.removeDocument(id); }

// Empties the index without touching the palette catalogue.
void WasmTextEngine::clearIndex() { index_.clear(); }

std::string WasmTextEngine::search(const std::string& query, int limit, bool caseSensitive,
                                   bool wholeWord) const {
  // limit, caseSensitive and wholeWord go to the index unchanged.
  return toJson(index_.search(query, limit, caseSensitive, wholeWord));
}

std::string WasmTextEngine::findInText(const std::string& text, const std::string& query,
                                       bool caseSensitive) const {
  return toJson(engine::findInText(text, query, caseSensitive));
}

std::string WasmTextEngine::replaceAllText(const std::string& text, const std::string& query,
                                           const std::string& replacement,
                                           bool caseSensitive) const {
  return toJson(engine::replaceAllText(text, query, replacement, caseSensitive));
}

std::string WasmTextEngine::extractTags(const std::string& text) const {
  return toJson(engine::extractTags(text));
}

std::string WasmTextEngine::slashPalette(const std::string& query, const std::string& language,
                                         int limit, bool includeHidden) {
  // The catalogue is built on the first call and reused afterwards, which is why this method is
  // not const.
  if (!palette_) palette_ = std::make_unique<SlashPalette>();
  return toJson(palette_->rank(query, parsePaletteLanguage(language), limit, includeHidden));
}

std::string WasmTextEngine::slashPaletteSettings(const std::string& language) const {
  // This does not read palette_, so it works before slashPalette has ever been called.
  return paletteSettingsJson(parsePaletteLanguage(language));
}

std::string WasmTextEngine::analyze(const std::string& text) const {
  return toJson(engine::analyze(text));
}

std::string WasmTextEngine::similarity(const std::string& a, const std::string& b) const {
  return toJson(engine::similarity(a, b));
}

std::string WasmTextEngine::normalizePath(const std::string& path) const {
  // The path methods return plain strings rather than JSON.
  return engine::normalizePath(path);
}

std::string WasmTextEngine::parentPath(const std::string& path) const {
  return engine::parentPath(path);
}

std::string WasmTextEngine::basenamePath(const std::string& path) const {
  return engine::basenamePath(path);
}

std::string WasmTextEngine::pathBasename(const std::string& path) const {
  return engine::pathBasename(path);
}

std::string WasmTextEngine::isHiddenCrossSearchFile(const std::string& name) const {
  // The boolean answer is wrapped as JSON by hiddenJson.
  return hiddenJson(engine::isHiddenCrossSearchFile(name));
}

std::string WasmTextEngine::collectFolderPaths(const std::string& listing) const {
  return toJson(engine::collectFolderPaths(listing));
}

}  // namespace quillory::engine

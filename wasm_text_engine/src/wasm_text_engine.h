// The text engine as one object: the operations the web UI calls, each answering a string (a
// path, or JSON written with keys in a fixed order). It owns the search index and the slash
// palette's catalogue; everything else is a pure function of the arguments.
#pragma once

#include <memory>
#include <string>

#include "search_index.h"
#include "slash_palette.h"

namespace quillory::engine {

class WasmTextEngine {
 public:
  WasmTextEngine();
  ~WasmTextEngine();
  WasmTextEngine(const WasmTextEngine&) = delete;
  WasmTextEngine& operator=(const WasmTextEngine&) = delete;

  std::string diff(const std::string& before, const std::string& after) const;
  std::string merge3(const std::string& base, const std::string& local, const std::string& remote,
                     const std::string& strategy) const;
  std::string compareVersions(const std::string& a, const std::string& b) const;

  void indexDocument(const std::string& id, const std::string& text);
  void removeDocument(const std::string& id);
  void clearIndex();
  std::string search(const std::string& query, int limit, bool caseSensitive, bool wholeWord) const;
  std::string findInText(const std::string& text, const std::string& query,
                         bool caseSensitive) const;
  std::string replaceAllText(const std::string& text, const std::string& query,
                             const std::string& replacement, bool caseSensitive) const;
  std::string extractTags(const std::string& text) const;

  // The catalogue is built on the first call.
  std::string slashPalette(const std::string& query, const std::string& language, int limit,
                           bool includeHidden);
  std::string slashPaletteSettings(const std::string& language) const;

  std::string analyze(const std::string& text) const;
  std::string similarity(const std::string& a, const std::string& b) const;

  std::string normalizePath(const std::string& path) const;
  std::string parentPath(const std::string& path) const;
  std::string basenamePath(const std::string& path) const;
  std::string pathBasename(const std::string& path) const;
  std::string isHiddenCrossSearchFile(const std::string& name) const;
  std::string collectFolderPaths(const std::string& listing) const;

 private:
  SearchIndex index_;
  std::unique_ptr<SlashPalette> palette_;
};

}  // namespace quillory::engine

// In-memory full-text index of the document library: the document table and an inverted index
// from lower-cased tokens to documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "find_replace.h"

namespace quillory::engine {

struct SearchHit {
  std::string docId;
  int score = 0;
  std::string snippet;             // the first match's snippet, else the text's first 120 bytes
  std::vector<TextMatch> matches;  // views into the indexed text
};

struct SearchResult {
  std::string query;  // empty when the query has no tokens
  std::vector<SearchHit> results;
  std::size_t total = 0;  // documents that scored, before the limit
};

class SearchIndex {
 public:
  // Replaces any earlier text of the id.
  void indexDocument(std::string_view id, std::string_view text);
  void removeDocument(std::string_view id);
  void clear();

  // Whole-word mode scores 2 per query token found in a document's token set; substring mode
  // scores 3 when the document contains the whole query. Documents come by score, then id; the
  // first `limit` (20 when not positive) carry their matches of the whole query.
  // The answer's views stay valid until the index changes.
  SearchResult search(std::string_view query, int limit, bool caseSensitive, bool wholeWord) const;

 private:
  struct Document {
    std::string id;
    std::string text;
    std::string folded;  // text with ASCII letters lower-cased
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  using Slot = std::uint32_t;

  std::vector<Document> documents_;  // slots; a free slot has an empty id and text
  std::vector<Slot> freeSlots_;
  std::unordered_map<std::string, Slot, StringHash, std::equal_to<>> slotById_;
  std::unordered_map<std::string, std::vector<Slot>, StringHash, std::equal_to<>> postings_;
};

std::string toJson(const SearchResult& result);

}  // namespace quillory::engine

/*
 * Keeps each indexed document in a reusable slot of documents_ and maps its id to that slot. It
 * also keeps postings from each token of the lower-cased text to the slots that contain it.
 * indexDocument and removeDocument update all three structures together. search reads them, scores
 * slots in a vector indexed by slot, and then runs findInText on the top documents for their
 * matches and snippets. Slots freed by removeDocument go to freeSlots_ and are reused before
 * documents_ grows.
 */
#include "search_index.h"

#include <algorithm>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

constexpr int kDefaultLimit = 20;
constexpr int kWholeWordScore = 2;
constexpr int kSubstringScore = 3;
constexpr std::size_t kLeadBytes = 120;

}  // namespace

void SearchIndex::indexDocument(std::string_view id, std::string_view text) {
  // Removing first drops the old postings, so re-indexing the same id leaves no stale slots; the
  // slot it frees may be reused just below.
  removeDocument(id);
  Slot slot;
  if (freeSlots_.empty()) {
    slot = static_cast<Slot>(documents_.size());
    documents_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Document& document = documents_[slot];
  document.id = id;
  document.text = text;
  // Tokens and postings come from the folded copy, so postings keys are lower-cased.
  document.folded = toLowerAscii(text);
  for (std::string_view token : tokenSpans(document.folded)) {
    auto posting = postings_.find(token);
    if (posting == postings_.end())
      posting = postings_.emplace(std::string(token), std::vector<Slot>()).first;
    // This document's tokens arrive together, so a repeated token finds its slot at the end.
    if (posting->second.empty() || posting->second.back() != slot) posting->second.push_back(slot);
  }
  // The id is mapped only after the postings are in place. The key is copied from document.id,
  // which the slot owns.
  slotById_.emplace(document.id, slot);
}

void SearchIndex::removeDocument(std::string_view id) {
  const auto found = slotById_.find(id);
  if (found == slotById_.end()) return;
  const Slot slot = found->second;
  Document& document = documents_[slot];
  for (std::string_view token : tokenSpans(document.folded)) {
    const auto posting = postings_.find(token);
    if (posting == postings_.end()) continue;  // a repeated token already removed
    std::erase(posting->second, slot);
    if (posting->second.empty()) postings_.erase(posting);
  }
  slotById_.erase(found);
  // The freed slot is reset to an empty Document. It never scores afterwards, because postings no
  // longer list it and substring mode visits only slots in slotById_.
  document = Document();
  freeSlots_.push_back(slot);
}

void SearchIndex::clear() {
  documents_.clear();
  freeSlots_.clear();
  slotById_.clear();
  postings_.clear();
}

SearchResult SearchIndex::search(std::string_view query, int limit, bool caseSensitive,
                                 bool wholeWord) const {
  SearchResult result;
  const std::vector<std::string> tokens = tokenizeText(query, caseSensitive);
  // A query without tokens returns an empty result with an empty query field, in both modes.
  if (tokens.empty()) return result;
  result.query = query;

  std::vector<int> scores(documents_.size(), 0);
  if (wholeWord) {
    for (const std::string& token : tokens) {
      const auto posting = postings_.find(token);
      if (posting == postings_.end()) continue;
      // Each query token whose posting lists the slot adds 2; a document matching 3 query tokens
      // scores 6.
      for (const Slot slot : posting->second) scores[slot] += kWholeWordScore;
    }
  } else {
    // The needle is the whole query, spaces included, folded only when the search ignores case.
    const std::string foldedQuery = caseSensitive ? std::string() : toLowerAscii(query);
    const std::string_view needle = caseSensitive ? query : std::string_view(foldedQuery);
    for (const auto& [id, slot] : slotById_) {
      const Document& document = documents_[slot];
      const std::string_view haystack = caseSensitive ? document.text : document.folded;
      // Substring mode is all or nothing: a document scores either 3 or 0.
      if (haystack.find(needle) != std::string_view::npos) scores[slot] = kSubstringScore;
    }
  }

  std::vector<Slot> ranked;
  for (Slot slot = 0; slot < scores.size(); ++slot) {
    if (scores[slot] > 0) ranked.push_back(slot);
  }
  // Ties are broken by id, so the order of equal scores does not depend on slot numbers.
  std::sort(ranked.begin(), ranked.end(), [&](Slot left, Slot right) {
    if (scores[left] != scores[right]) return scores[left] > scores[right];
    return documents_[left].id < documents_[right].id;
  });
  result.total = ranked.size();

  // A limit of zero or less means 20.
  const std::size_t shown =
      std::min(ranked.size(), static_cast<std::size_t>(limit > 0 ? limit : kDefaultLimit));
  for (std::size_t k = 0; k < shown; ++k) {
    const Document& document = documents_[ranked[k]];
    SearchHit hit;
    hit.docId = document.id;
    hit.score = scores[ranked[k]];
    // Matches are recomputed against the original text for the whole query, even in whole-word
    // mode. When none are found, the snippet falls back to the first 120 bytes taken by utf8Slice.
    hit.matches = findInText(document.text, query, caseSensitive).matches;
    hit.snippet =
        hit.matches.empty() ? utf8Slice(document.text, 0, kLeadBytes) : hit.matches.front().snippet;
    result.results.push_back(std::move(hit));
  }
  return result;
}

std::string toJson(const SearchResult& result) {
  JsonWriter json;
  json.beginObject().key("query").string(result.query).key("results").beginArray();
  for (const SearchHit& hit : result.results) {
    json.beginObject()
        .key("docId")
        .string(hit.docId)
        .key("score")
        .integer(hit.score)
        .key("snippet")
        .string(hit.snippet)
        .key("matchCount")
        .integer(static_cast<std::int64_t>(hit.matches.size()))
        .key("hits");
    writeMatches(json, hit.matches);
    json.endObject();
  }
  // total counts every ranked document, including those cut by the limit.
  json.endArray().key("total").integer(static_cast<std::int64_t>(result.total)).endObject();
  return json.take();
}

}  // namespace quillory::engine

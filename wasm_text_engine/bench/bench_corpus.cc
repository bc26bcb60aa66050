/*
 * Builds Markdown-like text from a seeded xorshift generator, so the same seed always gives the
 * same text. word draws syllables or, now and then, a Chinese term. sentence joins words with
 * spaces, and line picks one line shape. The public makers put lines together into documents and
 * diff pairs. Every draw moves the one generator, so changing the order or number of draws
 * anywhere changes all the text that follows.
 */
#include "bench_corpus.h"

#include <cstdint>

namespace quillory::engine::bench {

namespace {

// A small fixed generator: std::mt19937's distributions differ between standard libraries.
class Random {
 public:
  // Multiplying by an odd constant spreads the seed over all 64 bits. The +1 keeps seed 0 from
  // starting at state 0, where the xorshift steps would return 0 forever.
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    // The shifts of 13, 7 and 17 bits make one xorshift step, and the new state is itself the
    // output.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Maps a draw into [0, bound) by remainder, so bound must be above zero.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

std::string word(Random& random) {
  static const char* const kSyllables[] = {"ka", "lo", "mi",  "ne",  "ru", "sa", "to",
                                           "vi", "qu", "el",  "an",  "or", "is", "de",
                                           "po", "ty", "gra", "str", "ph", "ix"};
  static const char* const kChinese[] = {"文档", "编辑", "同步", "历史",
                                         "搜索", "表格", "公式", "图表"};
  // One word in 12 is a Chinese term, which puts multibyte UTF-8 into every document of some
  // length.
  if (random.below(12) == 0) return kChinese[random.below(8)];
  std::string text;
  // Takes 1 to 3 syllables: for example, a draw of 2 gives three, such as "gra" + "ka" + "ix".
  for (std::size_t k = 0, syllables = 1 + random.below(3); k < syllables; ++k)
    text += kSyllables[random.below(20)];
  return text;
}

std::string sentence(Random& random, std::size_t words) {
  std::string text;
  for (std::size_t k = 0; k < words; ++k) {
    if (k > 0) text += ' ';
    text += word(random);
  }
  return text;
}

// Lines as a Markdown note has them: paragraphs, blank lines, headings, list items, code fences.
std::string line(Random& random) {
  // Of the ten outcomes, two give blank lines, one each a heading, list item or code fence, and
  // five a sentence of 8 to 17 words ending in a period.
  switch (random.below(10)) {
    case 0:
    case 1: return "";
    case 2: return "## " + sentence(random, 3);
    case 3: return "- " + sentence(random, 6);
    case 4: return "```";
    default: return sentence(random, 8 + random.below(10)) + ".";
  }
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

}  // namespace

// The line count is the seed, so each size always gets the same pair. The whole of before is drawn
// first, and then about one line in 20 is edited, split evenly into changed, inserted and deleted.
// For 2000 lines that is about 100 edited lines, and the reserve covers the inserted ones.
DiffPair makeDiffPair(std::size_t lines) {
  Random random(lines);
  std::vector<std::string> before(lines);
  for (std::string& l : before) l = line(random);
  std::vector<std::string> after;
  after.reserve(lines + lines / 20);
  for (const std::string& l : before) {
    if (random.below(20) != 0) {
      after.push_back(l);
      continue;
    }
    switch (random.below(3)) {
      case 0: after.push_back(line(random)); break;  // changed
      case 1:
        after.push_back(l);
        after.push_back(line(random));
        break;         // inserted
      default: break;  // deleted
    }
  }
  // joined ends every line, the last one too, with "\n".
  return {joined(before), joined(after)};
}

// Document k gets the id notes/doc-k.md and text seed k+1, so no two documents share a seed.
std::vector<std::pair<std::string, std::string>> makeLibrary(std::size_t count, std::size_t bytes) {
  std::vector<std::pair<std::string, std::string>> documents;
  for (std::size_t k = 0; k < count; ++k) {
    documents.emplace_back("notes/doc-" + std::to_string(k) + ".md",
                           makeText(bytes, static_cast<unsigned>(k + 1)));
  }
  return documents;
}

// Lines are added until the size reaches bytes, so the text can pass bytes by up to one line.
std::string makeText(std::size_t bytes, unsigned seed) {
  Random random(seed * 7919 + 17);
  std::string text;
  while (text.size() < bytes) text += line(random) + "\n";
  return text;
}

}  // namespace quillory::engine::bench

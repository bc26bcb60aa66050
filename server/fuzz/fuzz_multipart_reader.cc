// The reader must give the same parts (or the same error) however the body is cut into pieces,
// and never hold more than a bounded amount of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "uploads/multipart_reader.h"

using namespace quillory::uploads;

namespace {

class Recorder final : public PartSink {
 public:
  void begin_part(const PartHeader& header) override {
    FUZZ_CHECK(!open_);
    open_ = true;
    events +=
        "<" + header.name + "|" + header.filename.value_or("-") + "|" + header.content_type + ">";
  }
  void part_data(std::string_view bytes) override {
    FUZZ_CHECK(open_ && !bytes.empty());
    events += bytes;
  }
  void end_part() override {
    FUZZ_CHECK(open_);
    open_ = false;
    events += "</>";
  }
  std::string events;

 private:
  bool open_ = false;
};

// The events of reading `body` in pieces of `piece` bytes, ending with the error if any.
std::string read(std::string_view body, std::size_t piece) {
  MultipartReader reader("b0");
  Recorder recorder;
  try {
    for (std::size_t at = 0; at < body.size(); at += piece)
      reader.feed(body.substr(at, piece), recorder);
    reader.finish();
  } catch (const MultipartError& error) {
    recorder.events += std::string("!") + error.what();
  }
  return recorder.events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the piece size; the rest is the body.
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  FUZZ_CHECK(read(body, piece) == read(body, body.size() + 1));
  return 0;
}

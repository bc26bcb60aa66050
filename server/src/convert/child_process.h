#pragma once
// Runs a converter program as a child process under limits. The program gets an argument vector
// (never a shell), a fixed small environment, its own process group, and files for its standard
// streams; past its wall time the whole group is killed, and it is always reaped before the call
// returns, so no conversion leaves a process behind.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillory::convert {

struct ChildLimits {
  std::chrono::milliseconds wall_time{60'000};
  std::uint64_t address_space_bytes = 0;  // 0: no limit
  std::uint64_t file_bytes = 0;           // largest file the child may write; 0: no limit
};

struct ChildRun {
  std::vector<std::string> arguments;  // arguments[0] is the program's absolute path
  std::filesystem::path working_dir;   // also the child's HOME
  std::filesystem::path input;         // standard input; empty: /dev/null
  std::filesystem::path output;        // standard output; empty: /dev/null
  std::filesystem::path errors;        // standard error; empty: /dev/null
  ChildLimits limits;
};

enum class ChildEnd { exited, timed_out, signalled, not_started };

struct ChildResult {
  ChildEnd end = ChildEnd::not_started;
  int exit_code = -1;  // for `exited`
  bool succeeded() const { return end == ChildEnd::exited && exit_code == 0; }
};

// Blocks the calling thread until the child ends or is killed.
ChildResult run_child(const ChildRun& run);

}  // namespace quillory::convert

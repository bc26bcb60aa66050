#include "convert/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace quillory::convert {
namespace {

// Descriptors opened in the parent for the child, closed when the call returns.
class Descriptor {
 public:
  explicit Descriptor(const std::filesystem::path& path, int flags)
      : fd_(::open(path.empty() ? "/dev/null" : path.c_str(), flags | O_CLOEXEC, 0600)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void limit(int resource, std::uint64_t bytes) {
  if (bytes == 0) return;
  const rlimit value{bytes, bytes};
  ::setrlimit(resource, &value);
}

// Only async-signal-safe calls between fork and exec: the service has many threads, and a lock
// one of them held at the fork stays held forever in the child.
[[noreturn]] void become_child(const ChildRun& run, const char* working_dir, int input, int output,
                               int errors, char* const* arguments, char* const* environment) {
  ::setpgid(0, 0);
  if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) ::_exit(126);
  // The service's sockets and database must not be reachable from the converter.
  if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
    for (int fd = 3; fd < 65536; ++fd) ::close(fd);
  }
  // Without a network of its own the converter cannot reach any address even if it tried; where
  // the system refuses a namespace, the converter's own refusal of every address still holds.
  if (::unshare(CLONE_NEWNET) != 0) ::unshare(CLONE_NEWUSER | CLONE_NEWNET);
  limit(RLIMIT_AS, run.limits.address_space_bytes);
  limit(RLIMIT_FSIZE, run.limits.file_bytes);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (::chdir(working_dir) != 0) ::_exit(126);
  ::execve(arguments[0], arguments, environment);
  ::_exit(127);
}

}  // namespace

ChildResult run_child(const ChildRun& run) {
  std::vector<std::string> arguments = run.arguments;
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                          "HOME=" + run.working_dir.string()};
  std::vector<char*> argument_pointers = pointers_to(arguments);
  std::vector<char*> environment_pointers = pointers_to(environment);
  const std::string working_dir = run.working_dir.string();
  const Descriptor input(run.input, O_RDONLY);
  const Descriptor output(run.output, O_WRONLY | O_CREAT | O_TRUNC);
  const Descriptor errors(run.errors, O_WRONLY | O_CREAT | O_TRUNC);
  if (arguments.empty() || input.get() < 0 || output.get() < 0 || errors.get() < 0) return {};

  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    become_child(run, working_dir.c_str(), input.get(), output.get(), errors.get(),
                 argument_pointers.data(), environment_pointers.data());
  }
  // Also set here, so the group exists before the first kill whichever side runs first.
  ::setpgid(pid, pid);

  const auto deadline = std::chrono::steady_clock::now() + run.limits.wall_time;
  auto pause = std::chrono::milliseconds(1);
  ChildResult result;
  for (;;) {
    // WNOWAIT leaves the child unreaped, so its group id cannot be reused before the kill below.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
        errno != EINTR) {
      break;
    }
    if (info.si_pid == pid) {
      if (info.si_code == CLD_EXITED) {
        result.end = ChildEnd::exited;
        result.exit_code = info.si_status;
      } else {
        result.end = ChildEnd::signalled;
      }
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.end = ChildEnd::timed_out;
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  // Anything the program started and left running goes with it.
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace quillory::convert

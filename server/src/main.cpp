// quillory-server: the Quillory service. Wires the settings, the store, the API and the web UI
// together, listens, and shuts down cleanly on SIGINT or SIGTERM.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "ai/upstream_settings.h"
#include "api/ai_api.h"
#include "api/convert_api.h"
#include "api/endpoints.h"
#include "api/uploads_api.h"
#include "compat/asio.h"
#include "config/settings.h"
#include "http/access_log.h"
#include "http/connection_limits.h"
#include "http/listener.h"
#include "http/rate_limiter.h"
#include "http/router.h"
#include "store/sqlite/sqlite_store.h"

namespace {

namespace asio = boost::asio;
using namespace quillory;

// Quick handlers mostly wait for a disk flush, so a few more threads than cores keep the disk
// and the processors busy at the same time. Password hashing is processor-bound and memory-hungry:
// as many threads as it may use at once.
constexpr int kWorkerThreads = 8;
constexpr int kPasswordThreads = 2;
// Threads of the upstream lane only wait for the language model. Past kModelRequests waiting at
// once, more /ai requests are told at once that AI is busy; the spare threads make sure they
// get that answer without queueing behind the waiting ones.
constexpr int kModelRequests = 16;
constexpr int kUpstreamThreads = 4 * kModelRequests;

std::optional<std::string> from_environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// The data folder holds password hashes and everyone's documents: only its owner may read it.
void prepare_data_dir(const std::string& path) {
  std::filesystem::create_directories(path);
  ::chmod(path.c_str(), S_IRWXU);
}

// Every connection holds a descriptor, and the usual soft limit (1024) is far below what the
// system allows this process: raised to the hard limit. Answers the limit in force.
std::size_t raise_descriptor_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20
                                         : static_cast<std::size_t>(limit.rlim_cur);
}

http::ConnectionCaps connection_caps(const config::Settings& settings) {
  const std::size_t descriptors = raise_descriptor_limit();
  const std::size_t total = http::total_connection_cap(settings.max_connections, descriptors);
  if (settings.max_connections > total) {
    http::log_message("--max-connections lowered to " + std::to_string(total) +
                      " to fit the limit of " + std::to_string(descriptors) + " open files");
  }
  return http::ConnectionCaps{settings.max_connections_per_address, total};
}

// The converters' helper scripts are installed beside the program.
std::filesystem::path helper_dir(const config::Settings& settings) {
  if (!settings.convert_helper_dir.empty()) return settings.convert_helper_dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

asio::ip::tcp::endpoint endpoint_for(asio::io_context& io, const config::Settings& settings) {
  asio::ip::tcp::resolver resolver(io);
  const auto results = resolver.resolve(settings.host, std::to_string(settings.port),
                                        asio::ip::resolver_base::passive);
  return results.begin()->endpoint();
}

// Expired uploads without an account are deleted on the workers, at least once a minute and
// within a lifetime of their expiry.
asio::awaitable<void> sweep_uploads(api::ApiContext& context, asio::thread_pool& workers) {
  const auto every = std::chrono::milliseconds(
      std::min<store::Millis>(context.settings.uploads.guest_lifetime_ms, 60'000));
  asio::steady_timer timer(co_await asio::this_coro::executor);
  for (;;) {
    timer.expires_after(every);
    boost::system::error_code stopped;
    co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, stopped));
    if (stopped) co_return;
    asio::post(workers, [&context] {
      try {
        api::sweep_guest_uploads(context);
      } catch (const std::exception& failure) {
        http::log_message(std::string("sweeping expired uploads failed: ") + failure.what());
      }
    });
  }
}

int serve(const config::Settings& settings) {
  prepare_data_dir(settings.data_dir);
  store::SqliteStore store(settings.data_dir + "/quillory.db");
  auth::PasswordHasher passwords;
  http::RateLimiter limiter;
  http::RateLimiter login_limiter;
  auth::LoginDelays login_delays;
  const store::Millis login_window_ms = settings.login_window_seconds * 1000;
  auth::LoginDelayPolicy delay_policy;
  delay_policy.longest_delay_ms = login_window_ms;
  delay_policy.forget_after_ms = login_window_ms;
  api::ApiContext context{
      store,
      passwords,
      limiter,
      login_limiter,
      login_delays,
      auth::system_millis,
      api::ApiSettings{
          settings.token_ttl_seconds * 1000, settings.renewal_ttl_seconds * 1000,
          http::RatePolicy{settings.guest_rate}, http::RatePolicy{settings.user_rate},
          http::RatePolicy{settings.login_failures, login_window_ms}, delay_policy,
          api::StorageQuotas{settings.document_quota_bytes, settings.history_quota_bytes},
          api::UploadSettings{uploads::UploadFolder(settings.data_dir + "/uploads"),
                              {settings.upload_file_bytes, settings.upload_files},
                              settings.upload_quota_bytes,
                              http::RatePolicy{settings.guest_uploads, 60 * 60 * 1000},
                              settings.guest_upload_lifetime_seconds * 1000}}};
  context.settings.uploads.folder.prepare();
  http::Router router(http::StaticFiles(settings.web_root), QUILLORY_VERSION,
                      http::OriginPolicy(settings.allowed_origins));
  api::add_endpoints(router, context);
  const ai::ChatClient ai_client(ai::upstream_settings(settings, from_environment));
  api::add_ai_endpoints(
      router, context, ai_client,
      api::AiLimits{http::RatePolicy{settings.ai_user_rate},
                    http::RatePolicy{settings.ai_guest_rate}, settings.ai_guest_rate > 0,
                    settings.ai_max_input_chars, kModelRequests});

  add_convert_endpoints(
      router, context,
      api::ConvertLimits{http::RatePolicy{settings.convert_user_rate},
                         http::RatePolicy{settings.convert_guest_rate},
                         settings.convert_max_input_bytes,
                         static_cast<int>(settings.convert_max_pages),
                         std::chrono::seconds(settings.convert_timeout_seconds),
                         static_cast<int>(settings.convert_concurrency), helper_dir(settings)});

  // Sessions hold slots of the counter until their frames are destroyed, with the io_context.
  http::ConnectionCounter connections(connection_caps(settings));
  asio::io_context io;
  asio::thread_pool workers(kWorkerThreads);
  asio::thread_pool slow_workers(kPasswordThreads);
  asio::thread_pool upstream_workers(kUpstreamThreads);
  const http::ServerContext server{router,
                                   workers,
                                   slow_workers,
                                   upstream_workers,
                                   settings.max_body_bytes,
                                   context.settings.uploads.folder.incoming(),
                                   std::chrono::seconds(settings.first_byte_timeout_seconds),
                                   std::chrono::seconds(settings.header_timeout_seconds)};

  asio::ip::tcp::acceptor acceptor(io, endpoint_for(io, settings));
  const auto bound = acceptor.local_endpoint();
  const std::string ai_upstream = ai_client.configured()
                                      ? settings.ai_model + " at " + settings.ai_base_url
                                      : std::string("not configured");
  http::log_message("quillory-server " QUILLORY_VERSION " listening on http://" +
                    (bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                             : bound.address().to_string()) +
                    ":" + std::to_string(bound.port()) + " (data " + settings.data_dir +
                    ", web root " +
                    (settings.web_root.empty() ? std::string("none") : settings.web_root) +
                    ", AI " + ai_upstream + ")");

  asio::signal_set signals(io, SIGINT, SIGTERM);
  // Stopping the loop ends accepting and reading; the acceptor closes once the threads are gone.
  signals.async_wait([&](const boost::system::error_code&, int) {
    http::log_message("shutting down");
    io.stop();
  });
  asio::co_spawn(io, http::listen(acceptor, server, connections), asio::detached);
  asio::co_spawn(io, sweep_uploads(context, workers), asio::detached);

  std::thread second_io_thread([&io] { io.run(); });
  io.run();
  second_io_thread.join();
  // Requests already with a worker finish their writes before the store closes.
  workers.join();
  slow_workers.join();
  upstream_workers.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto command = config::parse_command_line(arguments, from_environment);
  if (const auto* print = std::get_if<config::Exit>(&command)) {
    (print->exit_code == 0 ? std::cout : std::cerr) << print->text;
    return print->exit_code;
  }
  try {
    return serve(std::get<config::Serve>(command).settings);
  } catch (const std::exception& failure) {
    http::log_message(std::string("quillory-server cannot run: ") + failure.what());
    return 1;
  }
}

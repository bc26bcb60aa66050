/*
 * Builds the AppContext on a separate pthread with an 8 MiB stack and blocks until that thread
 * finishes. The caller fills a ContextJob with the environment, a copy of the asset table and an
 * empty result slot. runContextJob puts buildContext's outcome into the slot, and after the join
 * the caller moves it out. buildContext refuses a table that fails validation or lacks /index.html
 * before it resolves the user directories.
 */
#include "core/app_context.hpp"

#include <pthread.h>

#include <optional>

#include "core/app_identity.hpp"

namespace quillory {
namespace {

constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

Outcome<AppContext> buildContext(const DirectoryEnvironment& environment, AssetTable assets) {
  if (auto valid = assets.validate(); !valid) return valid.failure();
  if (assets.find("/index.html") == nullptr) {
    return Failure{"the asset table has no /index.html"};
  }
  return AppContext{userDirectoriesFor(environment, identity::kApplicationId), assets};
}

struct ContextJob {
  // A reference is enough here because createAppContext joins the thread before it returns, so the
  // environment outlives the job.
  const DirectoryEnvironment& environment;
  AssetTable assets;
  std::optional<Outcome<AppContext>> result;
};

void* runContextJob(void* argument) {
  auto& job = *static_cast<ContextJob*>(argument);
  job.result.emplace(buildContext(job.environment, job.assets));
  return nullptr;
}

}  // namespace

Outcome<AppContext> createAppContext(const DirectoryEnvironment& environment, AssetTable assets) {
  ContextJob job{environment, assets, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackSize);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, runContextJob, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) return Failure{"cannot start the context thread"};
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

}  // namespace quillory

#pragma once
// A store that keeps everything in memory, for handler tests and trying things out. It behaves
// like the SQLite store: transactions are all-or-nothing and names compare the same way.
#include <memory>
#include <shared_mutex>

#include "store/repositories.h"

namespace quillory::store {

class MemoryStore final : public Store {
 public:
  MemoryStore();
  ~MemoryStore() override;

  struct State;  // the maps, defined beside the repositories that work on them

  // Nothing of this store reaches a disk.
  void erase_removed() override {}

 protected:
  void run_read(const Transaction& work) override;
  void run_write(const Transaction& work) override;

 private:
  std::shared_mutex mutex_;
  std::unique_ptr<State> state_;
};

}  // namespace quillory::store

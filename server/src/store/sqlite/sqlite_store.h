#pragma once
// The SQLite store: one file in write-ahead-log mode with full synchronous commits, so a write
// that returned is on disk. Reads run on a small pool of read-only connections; writes go to one
// writer thread that commits whatever has queued up together (group commit), which keeps the
// number of disk flushes low when many users save at once.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/repositories.h"

namespace quillory::store::sqlite {
class Connection;
}

namespace quillory::store {

class SqliteStore final : public Store {
 public:
  // Opens or creates the database file and brings its schema up to date. Throws StoreError.
  explicit SqliteStore(std::string path);
  // Finishes the queued writes, then closes.
  ~SqliteStore() override;

  // Freed pages are overwritten as they are freed; this moves every page the log holds into the
  // database file and truncates the log, waiting for the writer and for older reads to finish.
  void erase_removed() override;

 protected:
  void run_read(const Transaction& work) override;
  void run_write(const Transaction& work) override;

 private:
  struct PendingWrite;

  std::unique_ptr<sqlite::Connection> take_reader();
  void give_back(std::unique_ptr<sqlite::Connection> reader);
  void write_loop();
  void commit_batch(std::vector<std::shared_ptr<PendingWrite>>& batch);

  const std::string path_;
  std::unique_ptr<sqlite::Connection> writer_;

  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<sqlite::Connection>> idle_readers_;

  std::mutex queue_mutex_;
  std::condition_variable queue_ready_;
  std::deque<std::shared_ptr<PendingWrite>> queue_;
  bool stopping_ = false;
  std::thread write_thread_;
};

}  // namespace quillory::store

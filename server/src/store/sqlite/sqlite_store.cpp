#include "store/sqlite/sqlite_store.h"

#include <exception>
#include <future>

#include "store/sqlite/connection.h"
#include "store/sqlite/migrations.h"
#include "store/sqlite/sqlite_repositories.h"

namespace quillory::store {
namespace {

// Enough to amortise one flush over many saves without letting one batch grow without bound.
constexpr std::size_t kMaxBatch = 256;

void configure(sqlite::Connection& connection) {
  connection.execute("PRAGMA foreign_keys = ON");
  // In WAL mode FULL flushes the log at every commit: a confirmed write survives a power cut.
  connection.execute("PRAGMA synchronous = FULL");
}

// Rolls back unless told the transaction committed, so an exception never leaves one open.
class TransactionGuard {
 public:
  TransactionGuard(sqlite::Connection& connection, const char* begin) : connection_(connection) {
    connection_.execute(begin);
  }
  ~TransactionGuard() {
    if (open_) {
      try {
        connection_.execute("ROLLBACK");
      } catch (const StoreError&) {
        // The connection already ended the transaction on its own (for example on a full disk).
      }
    }
  }
  void commit() {
    connection_.execute("COMMIT");
    open_ = false;
  }

 private:
  sqlite::Connection& connection_;
  bool open_ = true;
};

}  // namespace

struct SqliteStore::PendingWrite {
  const Transaction* work = nullptr;
  std::exception_ptr failure;
  std::promise<void> done;
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  writer_ = std::make_unique<sqlite::Connection>(path_, sqlite::Connection::Mode::read_write);
  writer_->execute("PRAGMA journal_mode = WAL");
  // Deleted rows and freed pages are overwritten with zeros, so what users delete does not stay
  // readable in the file's free space.
  writer_->execute("PRAGMA secure_delete = ON");
  configure(*writer_);
  sqlite::migrate(*writer_);
  write_thread_ = std::thread([this] { write_loop(); });
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_ready_.notify_all();
  write_thread_.join();
}

void SqliteStore::erase_removed() {
  // A connection of its own, since the writer's belongs to the write thread.
  sqlite::Connection connection(path_, sqlite::Connection::Mode::read_write);
  auto& checkpoint = connection.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
  // The first column is 1 when a reader or writer kept the checkpoint from completing.
  if (!checkpoint.step() || checkpoint.integer(0) != 0) {
    throw StoreError("emptying the write-ahead log: the database stayed busy");
  }
}

std::unique_ptr<sqlite::Connection> SqliteStore::take_reader() {
  {
    std::lock_guard lock(readers_mutex_);
    if (!idle_readers_.empty()) {
      auto reader = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<sqlite::Connection>(path_, sqlite::Connection::Mode::read_only);
  configure(*reader);
  return reader;
}

void SqliteStore::give_back(std::unique_ptr<sqlite::Connection> reader) {
  std::lock_guard lock(readers_mutex_);
  idle_readers_.push_back(std::move(reader));
}

void SqliteStore::run_read(const Transaction& work) {
  auto reader = take_reader();
  {
    // One read transaction, so everything the work reads comes from the same moment.
    TransactionGuard transaction(*reader, "BEGIN");
    sqlite::SqliteRepositories repositories(*reader);
    work(repositories.get());
    transaction.commit();
  }
  give_back(std::move(reader));
}

void SqliteStore::run_write(const Transaction& work) {
  auto pending = std::make_shared<PendingWrite>();
  pending->work = &work;
  auto done = pending->done.get_future();
  {
    std::lock_guard lock(queue_mutex_);
    queue_.push_back(pending);
  }
  queue_ready_.notify_one();
  done.get();
  if (pending->failure) std::rethrow_exception(pending->failure);
}

void SqliteStore::write_loop() {
  for (;;) {
    std::vector<std::shared_ptr<PendingWrite>> batch;
    {
      std::unique_lock lock(queue_mutex_);
      queue_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and every queued write is done
      while (!queue_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    commit_batch(batch);
    for (auto& pending : batch) pending->done.set_value();
  }
}

void SqliteStore::commit_batch(std::vector<std::shared_ptr<PendingWrite>>& batch) {
  // Each write runs inside its own savepoint: a write that throws is undone alone, and the rest
  // of the batch commits with one flush.
  try {
    TransactionGuard transaction(*writer_, "BEGIN IMMEDIATE");
    sqlite::SqliteRepositories repositories(*writer_);
    for (auto& pending : batch) {
      writer_->execute("SAVEPOINT one_write");
      try {
        (*pending->work)(repositories.get());
        writer_->execute("RELEASE one_write");
      } catch (...) {
        pending->failure = std::current_exception();
        writer_->execute("ROLLBACK TO one_write");
        writer_->execute("RELEASE one_write");
      }
    }
    transaction.commit();
  } catch (...) {
    // The commit itself failed: nothing of the batch is on disk, so every write reports it.
    for (auto& pending : batch) {
      if (!pending->failure) pending->failure = std::current_exception();
    }
  }
}

}  // namespace quillory::store

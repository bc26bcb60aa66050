#pragma once
// The repositories over one SQLite connection. They run inside whatever transaction the store
// opened on that connection.
#include "store/repositories.h"
#include "store/sqlite/connection.h"

namespace quillory::store::sqlite {

class SqliteRepositories {
 public:
  explicit SqliteRepositories(Connection& connection);
  ~SqliteRepositories();
  SqliteRepositories(const SqliteRepositories&) = delete;
  SqliteRepositories& operator=(const SqliteRepositories&) = delete;

  Repositories& get() { return repositories_; }

 private:
  class Accounts;
  class Tokens;
  class LoginAddresses;
  class Documents;
  class Versions;
  class Uploads;
  class Shares;
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<Tokens> tokens_;
  std::unique_ptr<LoginAddresses> login_addresses_;
  std::unique_ptr<Documents> documents_;
  std::unique_ptr<Versions> versions_;
  std::unique_ptr<Uploads> uploads_;
  std::unique_ptr<Shares> shares_;
  Repositories repositories_;
};

}  // namespace quillory::store::sqlite

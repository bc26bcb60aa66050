// Both store implementations through one table of cases, plus what only a file on disk can show.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "store/memory/memory_store.h"
#include "store/sqlite/connection.h"
#include "store/sqlite/sqlite_store.h"

namespace {

using namespace quillory::store;
namespace fs = std::filesystem;

// A fresh temporary folder per test, removed afterwards.
class TempDir {
 public:
  // Each construction takes the next value of counter_, and the folder name also carries the
  // process id, so no two test folders share a path, even across test processes running at once.
  TempDir() {
    path_ = fs::temp_directory_path() / ("quillory-store-test-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter_++));
    fs::create_directories(path_);
  }
  // Removes the folder with any database file the test left in it.
  ~TempDir() { fs::remove_all(path_); }
  // Only joins the name onto the folder path; the file itself is created by whoever opens it.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// name becomes the suffix of each generated test name, and make builds a fresh store, free to
// place its file inside the given folder.
struct StoreKind {
  std::string name;
  std::function<std::unique_ptr<Store>(const TempDir&)> make;
};

class StoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  // Runs after the fixture's members are built, so dir_ already exists when make is handed it.
  void SetUp() override { store_ = GetParam().make(dir_); }

  // Dereferences the result of create without checking, so each name passed here must be new
  // within the test. The hash is "hash-" plus the name, which later expectations rely on.
  AccountId new_account(const std::string& name) {
    return *store_->write(
        [&](Repositories& r) { return r.accounts.create(name, "hash-" + name, 1); });
  }

  // dir_ is declared before store_, so it is built first and destroyed last, after the store has
  // let go of its file.
  TempDir dir_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, account_names_are_unique_ignoring_case_and_keep_their_spelling) {
  const AccountId alice = new_account("Alice");
  // write hands back whatever its callback returns, so a refused create comes out as an empty
  // result. "aLiCe" clashes with "Alice" because name uniqueness ignores case.
  EXPECT_FALSE(store_->write([](Repositories& r) { return r.accounts.create("aLiCe", "x", 2); }));
  // The lookup also ignores case, but the stored spelling stays "Alice".
  const auto found = store_->read([](Repositories& r) { return r.accounts.find("ALICE"); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, alice);
  EXPECT_EQ(found->username, "Alice");
  EXPECT_EQ(found->password_hash, "hash-Alice");
  store_->write([&](Repositories& r) { r.accounts.set_password_hash(alice, "new"); });
  EXPECT_EQ(store_->read([](Repositories& r) { return r.accounts.find("alice"); })->password_hash,
            "new");
}

// owner(digest, now) yields the owning account only while the token is live.
TEST_P(StoreTest, tokens_belong_to_their_account_until_they_expire) {
  const AccountId alice = new_account("alice");
  store_->write([&](Repositories& r) {
    r.tokens.add(alice, "digest-old", "session-1", 100);
    r.tokens.add(alice, "digest-new", "session-2", 1000);
    r.tokens.add_renewal(alice, "renewal-old", "session-1", 100);
    r.tokens.add_renewal(alice, "renewal-new", "session-2", 1000);
  });
  const auto owner = store_->read([](Repositories& r) { return r.tokens.owner("digest-new", 99); });
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->account, alice);
  EXPECT_EQ(owner->username, "alice");
  EXPECT_EQ(owner->expires_at, 1000);
  EXPECT_EQ(owner->session, "session-2");
  // digest-old expires at 100, and asking at time 100 already finds nothing, so a token is dead
  // once now reaches expires_at. digest-new, expiring at 1000, still answered at 99.
  EXPECT_FALSE(store_->read([](Repositories& r) { return r.tokens.owner("digest-old", 100); }));
  EXPECT_FALSE(store_->read([](Repositories& r) { return r.tokens.owner("unknown", 0); }));
  // An expired token still names its session, so logging out can end the rest of it.
  EXPECT_EQ(store_->read([](Repositories& r) { return r.tokens.session_of("digest-old"); }),
            "session-1");

  // Cutoff 500 drops both entries of alice that expire at 100, the access token and the renewal
  // token, and keeps both that expire at 1000.
  store_->write([&](Repositories& r) { r.tokens.remove_expired(alice, 500); });
  store_->read([](Repositories& r) {
    EXPECT_FALSE(r.tokens.owner("digest-old", 0));
    EXPECT_FALSE(r.tokens.session_of("digest-old"));
    EXPECT_FALSE(r.tokens.renewal("renewal-old"));
    EXPECT_TRUE(r.tokens.owner("digest-new", 0));
    EXPECT_TRUE(r.tokens.renewal("renewal-new"));
  });
  // Clears every access and renewal token of the account, whatever its expiry.
  store_->write([&](Repositories& r) { r.tokens.remove_all(alice); });
  store_->read([](Repositories& r) {
    EXPECT_FALSE(r.tokens.owner("digest-new", 0));
    EXPECT_FALSE(r.tokens.renewal("renewal-new"));
  });
}

TEST_P(StoreTest, renewal_tokens_keep_their_use_and_sessions_end_as_a_whole) {
  const AccountId alice = new_account("alice");
  store_->write([&](Repositories& r) {
    // Each literal is copied into a std::string, so the + concatenations below produce strings.
    for (const std::string session : {"one", "two"}) {
      r.tokens.add(alice, "access-" + session, session, 1000);
      r.tokens.add_renewal(alice, "renewal-" + session, session, 5000);
    }
    // Only renewal-one is flagged. The check on renewal-two below shows the flag does not spread
    // to other renewal tokens.
    r.tokens.mark_renewal_used("renewal-one");
  });
  const auto used = store_->read([](Repositories& r) { return r.tokens.renewal("renewal-one"); });
  ASSERT_TRUE(used);
  EXPECT_EQ(used->account, alice);
  EXPECT_EQ(used->username, "alice");
  EXPECT_EQ(used->session, "one");
  EXPECT_EQ(used->expires_at, 5000);
  EXPECT_TRUE(used->used);
  EXPECT_FALSE(store_->read([](Repositories& r) { return r.tokens.renewal("renewal-two"); })->used);

  // Ends session "one" as a whole: both its access token and its renewal token go, while
  // everything in session "two" stays.
  store_->write([](Repositories& r) { r.tokens.remove_session("one"); });
  store_->read([](Repositories& r) {
    EXPECT_FALSE(r.tokens.owner("access-one", 0));
    EXPECT_FALSE(r.tokens.renewal("renewal-one"));
    EXPECT_TRUE(r.tokens.owner("access-two", 0));
    EXPECT_TRUE(r.tokens.renewal("renewal-two"));
  });
}

TEST_P(StoreTest, login_addresses_keep_the_most_recent_few_per_account) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  store_->write([&](Repositories& r) {
    // The last argument caps how many addresses an account keeps. Trace with cap 2: .1 at time 1,
    // then .2 at time 2. Using .1 again at time 3 makes it the most recent. Adding .3 at time 4
    // pushes out the least recent, which is .2.
    r.login_addresses.remember(alice, "10.0.0.1", 1, 2);
    r.login_addresses.remember(alice, "10.0.0.2", 2, 2);
    r.login_addresses.remember(alice, "10.0.0.1", 3, 2);  // used again: now the most recent
    r.login_addresses.remember(alice, "10.0.0.3", 4, 2);
  });
  store_->read([&](Repositories& r) {
    EXPECT_TRUE(r.login_addresses.known(alice, "10.0.0.1"));
    EXPECT_FALSE(r.login_addresses.known(alice, "10.0.0.2"));
    EXPECT_TRUE(r.login_addresses.known(alice, "10.0.0.3"));
    // Addresses are kept per account. bob never logged in from 10.0.0.1.
    EXPECT_FALSE(r.login_addresses.known(bob, "10.0.0.1"));
  });
}

TEST_P(StoreTest, documents_are_kept_per_account_by_exact_name) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  // A name made of SQL quote and comment characters must round-trip unchanged, like any other
  // name.
  const std::string odd_name = "x'); DROP TABLE documents; --";
  // The explicit length keeps the bytes after the embedded NUL, which a plain C-string constructor
  // would drop.
  const std::string odd_content("nul\0inside \xe4\xb8\xad", 15);
  store_->write([&](Repositories& r) {
    r.documents.put(alice, {"b.md", "first", 10});
    r.documents.put(alice, {"a/", R"({"meta":"folder"})", 11});
    r.documents.put(alice, {odd_name, odd_content, 12});
    // Document names match exactly, so "B.md" is a separate document from "b.md", unlike account
    // names.
    r.documents.put(alice, {"B.md", "other case", 13});
    r.documents.put(bob, {"b.md", "bob's", 14});
    // Putting an existing name replaces its content and time, so alice ends with four documents,
    // not five.
    r.documents.put(alice, {"b.md", "second", 15});
  });
  const auto listed = store_->read([&](Repositories& r) { return r.documents.list(alice); });
  // The expected order is ascending by bytes: 'B' (0x42) comes before 'a' (0x61), which comes
  // before 'b', and 'x' comes last.
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].name, "B.md");
  EXPECT_EQ(listed[1].name, "a/");
  EXPECT_EQ(listed[2].name, "b.md");
  EXPECT_EQ(listed[2].content, "second");
  EXPECT_EQ(listed[2].last_modified, 15);
  EXPECT_EQ(listed[3].name, odd_name);
  EXPECT_EQ(listed[3].content, odd_content);

  EXPECT_EQ(store_->read([&](Repositories& r) { return r.documents.find(bob, "b.md"); })->content,
            "bob's");
  EXPECT_FALSE(store_->read([&](Repositories& r) { return r.documents.find(bob, "a/"); }));
  // remove reports whether anything was deleted. The second call finds nothing, and bob's document
  // of the same name is untouched.
  EXPECT_TRUE(store_->write([&](Repositories& r) { return r.documents.remove(alice, "b.md"); }));
  EXPECT_FALSE(store_->write([&](Repositories& r) { return r.documents.remove(alice, "b.md"); }));
  EXPECT_TRUE(store_->read([&](Repositories& r) { return r.documents.find(bob, "b.md"); }));
}

TEST_P(StoreTest, versions_count_up_per_name_and_list_newest_first) {
  const AccountId alice = new_account("alice");
  store_->write([&](Repositories& r) {
    // Version ids count separately per account and name: a.md gets 1 to 5, and b.md starts again
    // at 1.
    for (int i = 1; i <= 5; ++i) r.versions.add(alice, "a.md", "a" + std::to_string(i), i);
    r.versions.add(alice, "b.md", "b1", 9);
  });
  const auto listed =
      store_->read([&](Repositories& r) { return r.versions.list(alice, "a.md", 0, 10); });
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed.front().version_id, 5);
  EXPECT_EQ(listed.front().excerpt, "a5");
  EXPECT_EQ(listed.back().version_id, 1);
  EXPECT_EQ(
      store_->read([&](Repositories& r) { return r.versions.newest(alice, "b.md"); })->version_id,
      1);
  EXPECT_EQ(
      store_->read([&](Repositories& r) { return r.versions.find(alice, "a.md", 3); })->content,
      "a3");

  // Leaves the three highest ids, 3, 4 and 5.
  store_->write([&](Repositories& r) { r.versions.keep_newest(alice, "a.md", 3); });
  const std::vector<std::int64_t> ids = {3, 1, 4};
  // Id 1 was already dropped by keep_newest, so only 3 and 4 are removed and the count is 2.
  EXPECT_EQ(store_->write([&](Repositories& r) { return r.versions.remove(alice, "a.md", ids); }),
            2u);
  const auto left =
      store_->read([&](Repositories& r) { return r.versions.list(alice, "a.md", 0, 10); });
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front().version_id, 5);
  // Numbering does not reuse the freed ids: the next version after 5 is 6.
  EXPECT_EQ(store_->write([&](Repositories& r) { return r.versions.add(alice, "a.md", "a6", 20); })
                .version_id,
            6);
  // Removes 5 and 6, and leaves b.md's versions alone.
  EXPECT_EQ(store_->write([&](Repositories& r) { return r.versions.remove_all(alice, "a.md"); }),
            2u);
  EXPECT_TRUE(
      store_->read([&](Repositories& r) { return r.versions.list(alice, "a.md", 0, 10); }).empty());
  EXPECT_EQ(
      store_->read([&](Repositories& r) { return r.versions.list(alice, "b.md", 0, 10); }).size(),
      1u);
}

TEST_P(StoreTest, versions_list_in_pages_of_summaries_and_sizes_add_up_per_account) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  // 250 characters of two bytes each: the excerpt is the first 200 characters.
  std::string long_text;
  // 250 × 2 bytes makes 500 bytes.
  for (int i = 0; i < 250; ++i) long_text += "\xC3\xA9";
  store_->write([&](Repositories& r) {
    for (int i = 1; i <= 5; ++i) r.versions.add(alice, "a.md", "v" + std::to_string(i), i);
    r.versions.add(alice, "b.md", long_text, 6);
    r.versions.add(bob, "a.md", "bob's", 7);
    r.documents.put(alice, {"a.md", "1234", 1});
    r.documents.put(alice, {"b.md", long_text, 1});
    r.documents.put(bob, {"a.md", "x", 1});
  });
  const auto ids = [&](std::size_t offset, std::size_t limit) {
    std::vector<std::int64_t> listed;
    for (const auto& version : store_->read(
             [&](Repositories& r) { return r.versions.list(alice, "a.md", offset, limit); })) {
      listed.push_back(version.version_id);
    }
    return listed;
  };
  // Paging over ids 5 to 1 newest first: offset 0 gives 5 and 4, offset 2 gives 3 and 2, offset 4
  // gives only 1, and offset 5 is past the end.
  EXPECT_EQ(ids(0, 2), (std::vector<std::int64_t>{5, 4}));
  EXPECT_EQ(ids(2, 2), (std::vector<std::int64_t>{3, 2}));
  EXPECT_EQ(ids(4, 2), (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(ids(5, 2).empty());

  store_->read([&](Repositories& r) {
    EXPECT_EQ(r.versions.count(alice, "a.md"), 5u);
    EXPECT_EQ(r.versions.count(alice, "none.md"), 0u);
    const auto long_one = r.versions.list(alice, "b.md", 0, 1).front();
    // size counts bytes (500), while the excerpt is limited to 200 characters, which is 400 bytes
    // here.
    EXPECT_EQ(long_one.size, 500u);
    EXPECT_EQ(long_one.excerpt, long_text.substr(0, 400));
    EXPECT_EQ(long_one.timestamp, 6);
    // Sum of content bytes over all of the account's versions: five 2-byte texts "v1" to "v5" is
    // 10, plus 500. bob's single "bob's" is 5.
    EXPECT_EQ(r.versions.bytes_used(alice), 5u * 2 + 500);
    // Documents count separately: "1234" is 4 bytes, plus 500.
    EXPECT_EQ(r.documents.bytes_used(alice), 4u + 500);
    EXPECT_EQ(r.versions.bytes_used(bob), 5u);
  });
  // bytes_used follows the current content: after the replacement it is 4 + 5 ("short") = 9.
  store_->write([&](Repositories& r) { r.documents.put(alice, {"b.md", "short", 2}); });
  EXPECT_EQ(store_->read([&](Repositories& r) { return r.documents.bytes_used(alice); }), 9u);
}

TEST_P(StoreTest, removing_an_account_removes_everything_it_owned) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  store_->write([&](Repositories& r) {
    for (const AccountId account : {alice, bob}) {
      // Token strings include the account id, so the two accounts' tokens differ.
      r.tokens.add(account, "token-" + std::to_string(account), "session", 100);
      r.tokens.add_renewal(account, "renewal-" + std::to_string(account), "session", 100);
      r.login_addresses.remember(account, "10.0.0.1", 1, 5);
      r.documents.put(account, {"a.md", "text", 1});
      r.versions.add(account, "a.md", "text", 1);
    }
    // Removed inside the same write that created the data, so the cascade must also cover rows
    // added in that transaction.
    r.accounts.remove(alice);
  });
  store_->read([&](Repositories& r) {
    EXPECT_FALSE(r.accounts.find("alice"));
    EXPECT_FALSE(r.tokens.owner("token-" + std::to_string(alice), 0));
    EXPECT_FALSE(r.tokens.renewal("renewal-" + std::to_string(alice)));
    EXPECT_FALSE(r.login_addresses.known(alice, "10.0.0.1"));
    EXPECT_TRUE(r.documents.list(alice).empty());
    EXPECT_TRUE(r.versions.list(alice, "a.md", 0, 10).empty());
    EXPECT_TRUE(r.tokens.owner("token-" + std::to_string(bob), 0));
    EXPECT_TRUE(r.tokens.renewal("renewal-" + std::to_string(bob)));
    EXPECT_TRUE(r.login_addresses.known(bob, "10.0.0.1"));
    EXPECT_EQ(r.documents.list(bob).size(), 1u);
    EXPECT_EQ(r.versions.list(bob, "a.md", 0, 10).size(), 1u);
  });
}

TEST_P(StoreTest, uploads_belong_to_their_account_and_guest_uploads_expire) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  store_->write([&](Repositories& r) {
    // The third field is the size in bytes (10 + 5 = 15 below). Account 0 marks a guest upload.
    r.uploads.add(Upload{"a1", "one.png", 10, 100, alice});
    r.uploads.add(Upload{"a2", "two.png", 5, 200, alice});
    r.uploads.add(Upload{"b1", "bob.png", 7, 100, bob});
    r.uploads.add(Upload{"g-old", "guest.png", 3, 100, 0});
    r.uploads.add(Upload{"g-new", "guest.png", 3, 500, 0});
  });
  const auto names = [](const std::vector<Upload>& uploads) {
    std::vector<std::string> list;
    for (const auto& upload : uploads) list.push_back(upload.stored_name);
    return list;
  };
  // Only alice's uploads are listed, a2 before a1. bob's and the guests' are left out.
  EXPECT_EQ(names(store_->read([&](Repositories& r) { return r.uploads.list(alice); })),
            (std::vector<std::string>{"a2", "a1"}));
  EXPECT_EQ(store_->read([&](Repositories& r) { return r.uploads.bytes_used(alice); }), 15u);
  const auto guest = store_->read([](Repositories& r) { return r.uploads.find("g-old"); });
  ASSERT_TRUE(guest);
  EXPECT_EQ(guest->account, 0);
  EXPECT_EQ(guest->original_name, "guest.png");

  // remove checks ownership: bob cannot delete alice's a1.
  EXPECT_FALSE(store_->write([&](Repositories& r) { return r.uploads.remove(bob, "a1"); }));
  EXPECT_TRUE(store_->write([&](Repositories& r) { return r.uploads.remove(alice, "a1"); }));
  // Cutoff 500 removes g-old (100) but keeps g-new (500), so "before" is strict. The result lists
  // the stored names that were removed.
  EXPECT_EQ(
      store_->write([](Repositories& r) { return r.uploads.remove_guest_uploads_before(500); }),
      std::vector<std::string>{"g-old"});
  EXPECT_TRUE(store_->read([](Repositories& r) { return r.uploads.find("g-new"); }));

  // Removing the account also takes its remaining upload a2, while bob's b1 stays.
  store_->write([&](Repositories& r) { r.accounts.remove(alice); });
  EXPECT_FALSE(store_->read([](Repositories& r) { return r.uploads.find("a2"); }));
  EXPECT_TRUE(store_->read([](Repositories& r) { return r.uploads.find("b1"); }));
}

TEST_P(StoreTest, a_write_that_throws_leaves_nothing_behind) {
  const AccountId alice = new_account("alice");
  // The exception leaves write unchanged, and both puts made before it are undone together.
  EXPECT_THROW(store_->write([&](Repositories& r) {
    r.documents.put(alice, {"a.md", "half done", 1});
    r.versions.add(alice, "a.md", "half done", 1);
    throw std::runtime_error("refused midway");
  }),
               std::runtime_error);
  EXPECT_TRUE(store_->read([&](Repositories& r) { return r.documents.list(alice); }).empty());
  EXPECT_TRUE(
      store_->read([&](Repositories& r) { return r.versions.list(alice, "a.md", 0, 10); }).empty());
}

TEST_P(StoreTest, concurrent_writers_all_land) {
  const AccountId alice = new_account("alice");
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value so each thread keeps its own number. The inner write is synchronous,
    // so capturing name and i by reference there is fine.
    writers.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        const std::string name = std::to_string(t) + "/" + std::to_string(i) + ".md";
        // Each write adds a version to the same shared.md. The expected ids 1 to 200 show that
        // concurrent writes never hand out the same version id twice.
        store_->write([&](Repositories& r) {
          r.documents.put(alice, {name, name, i});
          r.versions.add(alice, "shared.md", name, i);
        });
      }
    });
  }
  for (auto& writer : writers) writer.join();
  // 8 threads × 25 distinct names = 200 documents.
  EXPECT_EQ(store_->read([&](Repositories& r) { return r.documents.list(alice); }).size(), 200u);
  const auto versions =
      store_->read([&](Repositories& r) { return r.versions.list(alice, "shared.md", 0, 1000); });
  ASSERT_EQ(versions.size(), 200u);
  EXPECT_EQ(versions.front().version_id, 200);
}

TEST_P(StoreTest, shares_belong_to_one_document_of_their_owner_and_go_with_it) {
  const AccountId alice = new_account("alice");
  const AccountId bob = new_account("bob");
  // Fields in order include id, owner, document name, mode, edit policy and the editor list. The
  // second-to-last field is the expiry, and the last is the content version, which starts at 1.
  const Share plan{"share-plan", alice, "plan.md", "edit", "specific", {"bob", "Carol"},
                   "view-hash",  "",    10,        0,      1};
  const Share notes{"share-notes", alice, "notes.md", "view", "all", {}, "", "", 20, 99, 1};
  const Share bobs{"share-bob", bob, "plan.md", "view", "all", {}, "", "", 30, 0, 1};
  store_->write([&](Repositories& r) {
    r.shares.add(plan);
    r.shares.add(notes);
    r.shares.add(bobs);
  });
  const auto found = store_->read([](Repositories& r) { return r.shares.find("share-plan"); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->editor_usernames, plan.editor_usernames);
  EXPECT_EQ(found->view_password_hash, "view-hash");
  EXPECT_EQ(found->edit_policy, "specific");
  const auto ids = [&](AccountId account) {
    std::vector<std::string> listed;
    for (const auto& share : store_->read([&](Repositories& r) { return r.shares.list(account); }))
      listed.push_back(share.id);
    return listed;
  };
  EXPECT_EQ(ids(alice), (std::vector<std::string>{"share-notes", "share-plan"}));

  store_->write([&](Repositories& r) {
    // Each call raises the content version of alice's shares of plan.md by one, taking it from 1
    // to 3. bob's share of his own plan.md stays at 1.
    r.shares.count_change(alice, "plan.md");
    r.shares.count_change(alice, "plan.md");
    Share changed = notes;
    changed.editor_usernames.clear();
    changed.expires_at = 500;
    // Clears the editor list and moves the expiry from 99 to 500.
    r.shares.update(changed);
    // Another account's share is neither changed nor removed through alice.
    Share stolen = bobs;
    stolen.account = alice;
    stolen.mode = "edit";
    // update matches the share to its owner: bob's share keeps mode "view" even though this copy
    // names alice.
    r.shares.update(stolen);
    EXPECT_FALSE(r.shares.remove(alice, "share-bob"));
  });
  EXPECT_EQ(
      store_->read([](Repositories& r) { return r.shares.find("share-plan"); })->content_version,
      3);
  EXPECT_EQ(
      store_->read([](Repositories& r) { return r.shares.find("share-bob"); })->content_version, 1);
  EXPECT_EQ(store_->read([](Repositories& r) { return r.shares.find("share-notes"); })->expires_at,
            500);
  EXPECT_EQ(store_->read([](Repositories& r) { return r.shares.find("share-bob"); })->mode, "view");

  // Only alice's shares of plan.md go, and bob's share of a document with the same name stays.
  store_->write([&](Repositories& r) { r.shares.remove_for_document(alice, "plan.md"); });
  EXPECT_EQ(ids(alice), (std::vector<std::string>{"share-notes"}));
  EXPECT_EQ(ids(bob), (std::vector<std::string>{"share-bob"}));
  // Removing an account also removes the shares it owns.
  store_->write([&](Repositories& r) { r.accounts.remove(alice); });
  EXPECT_FALSE(store_->read([](Repositories& r) { return r.shares.find("share-notes"); }));
  EXPECT_TRUE(store_->read([](Repositories& r) { return r.shares.find("share-bob"); }));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreTest,
    testing::Values(StoreKind{"memory",
                              [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                    StoreKind{"sqlite",
                              [](const TempDir& dir) {
                                // Each test gets its own database file inside its fresh folder,
                                // while the memory store ignores the folder.
                                return std::make_unique<SqliteStore>(dir.file("test.db"));
                              }}),
    [](const auto& instance) { return instance.param.name; });

TEST(SqliteStore, everything_survives_closing_and_reopening) {
  TempDir dir;
  {
    // The inner scope closes this store before the same file is reopened below.
    SqliteStore store(dir.file("q.db"));
    store.write([](Repositories& r) {
      const AccountId id = *r.accounts.create("alice", "hash", 1);
      r.documents.put(id, {"a.md", "kept", 2});
      r.versions.add(id, "a.md", "kept", 2);
    });
  }
  SqliteStore reopened(dir.file("q.db"));
  reopened.read([](Repositories& r) {
    const auto alice = r.accounts.find("alice");
    ASSERT_TRUE(alice);
    EXPECT_EQ(r.documents.find(alice->id, "a.md")->content, "kept");
    EXPECT_EQ(r.versions.newest(alice->id, "a.md")->content, "kept");
  });
}

TEST(SqliteStore, tokens_from_before_sessions_keep_working_and_end_one_by_one) {
  TempDir dir;
  {
    // A database as the first release left it, with a live token.
    quillory::store::sqlite::Connection connection(
        dir.file("q.db"), quillory::store::sqlite::Connection::Mode::read_write);
    // A schema at migration 1 whose tokens have no session column, holding two live tokens of the
    // same account.
    connection.execute(R"sql(
CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL);
INSERT INTO schema_migrations VALUES (1, 0);
CREATE TABLE accounts (id INTEGER PRIMARY KEY, username TEXT NOT NULL COLLATE NOCASE UNIQUE,
  password_hash TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE tokens (digest BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE documents (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, name TEXT NOT NULL,
  content TEXT NOT NULL, last_modified INTEGER NOT NULL, UNIQUE (account_id, name));
CREATE TABLE versions (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, name TEXT NOT NULL,
  version_id INTEGER NOT NULL, content TEXT NOT NULL, created_at INTEGER NOT NULL,
  UNIQUE (account_id, name, version_id));
INSERT INTO accounts VALUES (1, 'alice', 'hash', 0);
INSERT INTO tokens VALUES (x'0a0b', 1, 1000), (x'0c0d', 1, 1000);
)sql");
  }
  // Opening the file through SqliteStore brings it up to the current schema.
  SqliteStore store(dir.file("q.db"));
  // Explicit lengths make these strings the same bytes as the blob literals inserted above.
  const std::string old_token("\x0a\x0b", 2);
  const std::string other_token("\x0c\x0d", 2);
  EXPECT_EQ(store.read([&](Repositories& r) { return r.tokens.owner(old_token, 0); })->username,
            "alice");
  // session_of must name a session for a token written before sessions existed. Ending that
  // session removes only this token, not the other one, so each old token stands alone.
  store.write([&](Repositories& r) { r.tokens.remove_session(*r.tokens.session_of(old_token)); });
  store.read([&](Repositories& r) {
    EXPECT_FALSE(r.tokens.owner(old_token, 0));
    EXPECT_TRUE(r.tokens.owner(other_token, 0));
  });
}

TEST(SqliteStore, a_database_of_the_first_schema_gains_sizes_and_excerpts) {
  TempDir dir;
  {
    quillory::store::sqlite::Connection connection(
        dir.file("q.db"), quillory::store::sqlite::Connection::Mode::read_write);
    // First-schema tables carry no stored sizes or excerpts, only the content.
    connection.execute(R"sql(
CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL);
INSERT INTO schema_migrations VALUES (1, 0);
CREATE TABLE accounts (id INTEGER PRIMARY KEY, username TEXT NOT NULL COLLATE NOCASE UNIQUE,
  password_hash TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE tokens (digest BLOB PRIMARY KEY, account_id INTEGER NOT NULL, expires_at INTEGER
  NOT NULL) WITHOUT ROWID;
CREATE TABLE documents (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, name TEXT NOT NULL,
  content TEXT NOT NULL, last_modified INTEGER NOT NULL, UNIQUE (account_id, name));
CREATE TABLE versions (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, name TEXT NOT NULL,
  version_id INTEGER NOT NULL, content TEXT NOT NULL, created_at INTEGER NOT NULL,
  UNIQUE (account_id, name, version_id));
INSERT INTO accounts VALUES (1, 'alice', 'h', 0);
INSERT INTO documents VALUES (1, 1, 'a.md', 'héllo', 5);
INSERT INTO versions VALUES (1, 1, 'a.md', 1, 'héllo wörld', 5);
)sql");
  }
  SqliteStore store(dir.file("q.db"));
  store.read([](Repositories& r) {
    // 'héllo' is 6 bytes in UTF-8 because é takes two. 'héllo wörld' is 11 characters, with two of
    // them two-byte, for 13 bytes. Opening the store fills these in from the existing rows.
    EXPECT_EQ(r.documents.bytes_used(1), 6u);
    EXPECT_EQ(r.versions.bytes_used(1), 13u);
    const auto listed = r.versions.list(1, "a.md", 0, 10);
    ASSERT_EQ(listed.size(), 1u);
    // The whole text becomes the excerpt, being far under 200 characters.
    EXPECT_EQ(listed.front().excerpt, "héllo wörld");
    EXPECT_EQ(listed.front().size, 13u);
  });
}

TEST(SqliteStore, refuses_a_database_from_a_newer_program) {
  TempDir dir;
  { SqliteStore store(dir.file("q.db")); }
  {
    // Pretend a later release migrated this file further.
    quillory::store::sqlite::Connection connection(
        dir.file("q.db"), quillory::store::sqlite::Connection::Mode::read_write);
    // A migration number far above any that this program applies.
    connection.execute("INSERT INTO schema_migrations (version, applied_at) VALUES (999, 0)");
  }
  // Opening must fail with StoreError rather than use the newer file.
  EXPECT_THROW(SqliteStore(dir.file("q.db")), StoreError);
}

}  // namespace

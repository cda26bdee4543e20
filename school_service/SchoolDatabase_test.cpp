/*
 * Exercises SchoolDatabase against a real SQLite file in a temporary folder, together with the
 * Secrets functions it relies on. The fixture gives each test a fresh database and removes the
 * folder afterwards. Times are passed in as plain numbers, so expiry is tested without waiting.
 */
#include "school_service/SchoolDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "school_service/Secrets.h"

namespace school {
namespace {

namespace fs = std::filesystem;

class SchoolDatabaseTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so tests running in parallel do not
  // share a file. Leftovers from an earlier run with the same name are removed first. The 1000
  // iterations replace the default of 600000 to keep hashing quick.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("school-database-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::string error;
    database_ = SchoolDatabase::Open(folder_ / "school.db", error, 1000);
    ASSERT_NE(database_, nullptr) << error;
  }
  void TearDown() override {
    // Closes the connection before its files are deleted.
    database_.reset();
    fs::remove_all(folder_);
  }
  // Reads every file in the folder, not just school.db, so text still sitting in a write-ahead log
  // would be found too.
  std::string FileBytes() {
    std::string all;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      std::ifstream in(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
  }

  fs::path folder_;
  std::unique_ptr<SchoolDatabase> database_;
};

TEST_F(SchoolDatabaseTest, LearnersNeedAUsableNameAndPassword) {
  using Status = SchoolDatabase::AddStatus;
  struct Case {
    std::string name;
    std::string password;
    Status status;
  };
  // The cases run in order on one database: the second "anna" is refused only because the first
  // was added. Several sit right at the limits: "eight ch" has exactly 8 bytes and passes, while 7
  // and 1025 byte passwords and a 65 byte name are each one past what is allowed.
  const std::vector<Case> cases = {{"anna", "eight ch", Status::kAdded},
                                   {"anna", "another password", Status::kExists},
                                   {"b.o_b-1@x", "12345678", Status::kAdded},
                                   {"", "12345678", Status::kBadName},
                                   {"a,b", "12345678", Status::kBadName},
                                   {"a b", "12345678", Status::kBadName},
                                   {std::string(65, 'a'), "12345678", Status::kBadName},
                                   {"carl", "1234567", Status::kBadPassword},
                                   {"carl", std::string(1025, 'p'), Status::kBadPassword}};
  for (const Case& c : cases) EXPECT_EQ(database_->AddLearner(c.name, c.password), c.status) << c.name;
  EXPECT_TRUE(database_->CheckPassword("anna", "eight ch"));
  // The refused second add must not have changed the stored password.
  EXPECT_FALSE(database_->CheckPassword("anna", "another password"));
  EXPECT_FALSE(database_->FindLearner("carl"));
}

TEST_F(SchoolDatabaseTest, PasswordsAndTokensAreNeverStoredInTheClear) {
  ASSERT_EQ(database_->AddLearner("anna", "same secret pass"), SchoolDatabase::AddStatus::kAdded);
  ASSERT_EQ(database_->AddLearner("bert", "same secret pass"), SchoolDatabase::AddStatus::kAdded);
  const auto anna = database_->FindLearner("anna");
  ASSERT_TRUE(anna);
  const std::string token = *Secrets::NewToken();
  ASSERT_TRUE(database_->StoreToken(anna->id, token, 2000, 1000));
  database_.reset();  // the write-ahead log is folded into the file
  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes.find("same secret pass"), std::string::npos);
  EXPECT_EQ(bytes.find(token), std::string::npos);
  // Shows that the bytes read really contain the stored hashes; without it, the two searches above
  // would also pass on an empty read.
  EXPECT_NE(bytes.find("pbkdf2-sha256$1000$"), std::string::npos);
}

TEST_F(SchoolDatabaseTest, SaltedHashesDifferAndRefuseForgedTexts) {
  const std::string first = *Secrets::HashPassword("password", 1000);
  const std::string second = *Secrets::HashPassword("password", 1000);
  // The same password must hash differently each time, yet both texts must verify, so the salt has
  // to be carried in the text.
  EXPECT_NE(first, second);
  EXPECT_TRUE(Secrets::VerifyPassword("password", first));
  EXPECT_TRUE(Secrets::VerifyPassword("password", second));
  EXPECT_FALSE(Secrets::VerifyPassword("Password", first));
  // Each text breaks the stored form in one way: empty, no fields at all, a shortened hash, an
  // extra field, zero iterations, an enormous iteration count and an unknown scheme.
  for (const std::string& forged : {std::string(), std::string("password"), first.substr(0, first.size() - 2),
                                    first + "$00", std::string("pbkdf2-sha256$0$00$") + std::string(64, '0'),
                                    std::string("pbkdf2-sha256$999999999$00$") + std::string(64, '0'),
                                    std::string("plain$1000$00$") + std::string(64, '0')}) {
    EXPECT_FALSE(Secrets::VerifyPassword("password", forged)) << forged;
  }
}

TEST_F(SchoolDatabaseTest, TokensExpireAndBelongToOneLearner) {
  ASSERT_EQ(database_->AddLearner("anna", "password1"), SchoolDatabase::AddStatus::kAdded);
  ASSERT_EQ(database_->AddLearner("bert", "password2"), SchoolDatabase::AddStatus::kAdded);
  const auto anna = database_->FindLearner("anna");
  ASSERT_TRUE(database_->StoreToken(anna->id, "t1", 2000, 1000));
  // The expiry of 2000 is exclusive: 1999 is the last second that passes. The checks at 1500 fall
  // inside the lifetime, so only the wrong name or the wrong token can make them fail.
  EXPECT_TRUE(database_->LearnerByToken("anna", "t1", 1999));
  EXPECT_FALSE(database_->LearnerByToken("anna", "t1", 2000));
  EXPECT_FALSE(database_->LearnerByToken("bert", "t1", 1500));
  EXPECT_FALSE(database_->LearnerByToken("anna", "t2", 1500));
}

}  // namespace
}  // namespace school

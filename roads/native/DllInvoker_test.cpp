// The desktop loader: one instance per path, loaded once; release only through the cache;
// failures logged with their fixed texts.
#include "roads/native/DllInvoker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "roads/native/PavioLibrary.h"

namespace {

using LiveCountFn = int (*)();

// Remembers each path a test asks for, so the teardown can take those entries out of the
// process-wide cache again.
class Invoker : public ::testing::Test {
 protected:
  // Other tests keep the process-wide invoker; these use their own cache entries only.
  ~Invoker() override {
    // A path that was already released or forgotten is loaded anew here and then disposed of, and
    // a path listed twice goes through this twice. The load count therefore moves during teardown
    // as well.
    for (const auto& path : made_) {
      if (auto invoker = DllInvoker::GetInvoker(path)) invoker->Dispose();
    }
  }
  std::shared_ptr<DllInvoker> Get(const std::string& path) {
    // Recorded before the load, so that paths whose library fails to load are cleaned up too: a
    // failed invoker is cached like any other.
    made_.push_back(path);
    return DllInvoker::GetInvoker(path);
  }
  std::vector<std::string> made_;
};

TEST_F(Invoker, SamePathGivesTheSameInstanceLoadedOnce) {
  // The built library under another spelling of its path: a cache entry of its own.
  const std::string library = PavioLibrary::LibraryPath();
  // The cache compares paths as text, so the extra "/./" makes a separate key for the same file.
  // Disposing of it leaves the process-wide invoker's entry alone.
  const std::string alias = library.substr(0, library.rfind('/')) + "/./libpavio.so";
  // The count is static and runs across all tests, so only the difference from here means
  // anything.
  const int loads = DllInvoker::LoadCount();
  auto first = Get(alias);
  auto second = Get(alias);
  EXPECT_EQ(first, second);
  EXPECT_EQ(DllInvoker::LoadCount(), loads + 1);
  ASSERT_TRUE(first->IsLoaded());
  const auto live = first->Invoke<LiveCountFn>("PavioLiveSplineCount");
  ASSERT_NE(live, nullptr);
  EXPECT_GE(live(), 0);

  std::string disposed;
  // Captures a local by reference, which holds because the event fires inside Dispose, before the
  // test body ends.
  first->DisposedEvent = [&disposed](const std::string& p) { disposed = p; };
  first->Dispose();
  EXPECT_EQ(disposed, alias);
  EXPECT_FALSE(first->IsLoaded());
  auto again = Get(alias);
  // The first invoker is still held here, so the new one cannot have taken over its address and
  // the comparison is sound.
  EXPECT_NE(again, first) << "after release the path loads anew";
  EXPECT_EQ(DllInvoker::LoadCount(), loads + 2);
}

// Dispose acts only when the cache entry for the path is this very invoker; otherwise it returns
// before the event and before closing the library.
TEST_F(Invoker, DisposeOfAnInvokerNoLongerCachedFreesNothing) {
  const std::string library = PavioLibrary::LibraryPath();
  const std::string alias = library.substr(0, library.rfind('/')) + "/././libpavio.so";
  auto invoker = Get(alias);
  // Clears the entries of every path, not just this one. The local pointer keeps the invoker
  // alive.
  DllInvoker::ForgetCache();
  bool told = false;
  invoker->DisposedEvent = [&told](const std::string&) { told = true; };
  invoker->Dispose();
  EXPECT_FALSE(told);
  EXPECT_TRUE(invoker->IsLoaded());
  EXPECT_NE(invoker->Invoke<LiveCountFn>("PavioLiveSplineCount"), nullptr);
}

TEST_F(Invoker, MissingLibraryAndEntryAreLoggedAndGiveNull) {
  // Must exist before the first Get, as a failed load is logged in the invoker's constructor.
  engine::LogCapture log;
  auto missing = Get("/nonexistent/libpavio.so");
  EXPECT_TRUE(log.Contains("LoadLibrary Failed ! /nonexistent/libpavio.so"));
  EXPECT_EQ(missing->Invoke<LiveCountFn>("CreateSpline"), nullptr);
  // The 0 is the null address printed as a number, followed by the reason for the failure.
  EXPECT_TRUE(log.Contains("Invoke  CreateSpline ,0,"));
  auto relative = Get("libpavio.so");
  EXPECT_FALSE(relative->IsLoaded()) << "a bare name is never searched for";
  // Fetched without Get, so the teardown does not dispose of the library the rest of the process
  // shares.
  auto present = PavioLibrary::Invoker();
  EXPECT_EQ(present->Invoke<LiveCountFn>("NoSuchEntry"), nullptr);
  EXPECT_TRUE(log.Contains("Invoke  NoSuchEntry ,0,"));
}

}  // namespace

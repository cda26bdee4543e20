/*
 * Exercises web requests end to end against a local TestHttpServer and a temporary folder, then
 * checks file URLs, the server address and reachability on their own. In most tests a request is
 * sent on the fixture's pump and Finish pumps it until it is done, after which the result, the
 * body, the files on disk and what the server recorded are compared. Nothing advances a request
 * between pumps, so a test can look at states in between. Settings outlive a single test, so each
 * one that is changed has to be unset again.
 */
#include "platform/web/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ManualClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/web/FileUrl.h"
#include "platform/web/Reachability.h"
#include "platform/web/ServerAddress.h"
#include "platform/web/WebRequests.h"
#include "tests/support/RealtimeWait.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds the same bytes the server generates from PatternByte for offsets 0 to size - 1, so a
// generated download can be compared without keeping a copy of what was served.
std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(TestHttpServer::PatternByte(i));
  return text;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps line endings as they are; the patterns may hold any byte value.
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the data
// is in the file before a request opens it.
void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Gives each test a running server, a pump and an empty folder. Constructing pump_ makes it the
// current pump, which is why the tests can call Send() without an argument.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // The process id and test name keep test runs that go on side by side out of each other's
    // files.
    folder_ = fs::temp_directory_path() / ("df-web-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left, since several tests depend
    // on whether a file exists beforehand.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Otherwise the next test would inherit a root inside the folder that is deleted here.
    Settings::Unset("web.file_roots");
    fs::remove_all(folder_);
  }

  // Pumps until done; bounded so a broken transfer fails the test instead of hanging it.
  ::testing::AssertionResult Finish(WebRequest& request) {
    // Pumping happens on this thread inside the wait, so every other request on pump_ moves
    // forward as well.
    return WaitUntil([&] { return request.IsDone(); }, [this] { pump_.Pump(); }, "the request to finish");
  }

  // Declared before pump_ and so destroyed after it: the server is still there while the pump
  // shuts down.
  TestHttpServer server_;
  WebRequests pump_;
  fs::path folder_;
};

TEST_F(WebRequestTest, GetReturnsStatusBodyAndHeadersInAnyCase) {
  server_.Route("GET", "/hello", [](const RecordedRequest&) {
    return TestHttpResponse{200, "hi there", "text/plain", {{"X-Thing", "value"}}};
  });
  // The route is registered for "/hello" alone; the query string is recorded separately and
  // checked below.
  WebRequest request = WebRequest::Get(server_.Url("/hello?user_id=7&token=abc"));
  request.Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_TRUE(request.Succeeded()) << request.Error();
  EXPECT_EQ(request.ResponseCode(), 200);
  EXPECT_EQ(request.Text(), "hi there");
  EXPECT_EQ(request.GetResponseHeader("x-THING"), "value");
  // An exact comparison is fine here, because a successful request returns the constant 1 without
  // dividing.
  EXPECT_EQ(request.DownloadProgress(), 1.0f);
  const auto received = server_.RequestsTo("/hello");
  // ASSERT stops the test here, since indexing an empty list below would be undefined.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].query, "user_id=7&token=abc");
}

TEST_F(WebRequestTest, PostSendsFormFieldsInOrderPercentEncoded) {
  server_.Route("POST", "/form", [](const RecordedRequest&) { return TestHttpResponse{200, "{}"}; });
  WebForm form;
  // A literal 0 could also become a null pointer for std::string, but the integer conversion ranks
  // higher, so this picks the number overload.
  form.AddField("room_id", 0);
  // Holds the characters that would break an unescaped body, a space, '&' and '=', plus one
  // outside ASCII.
  form.AddField("desc", "a b&c=d/中");
  // Added before "a", so sorting the fields by name would fail the test.
  form.AddField("z", "1");
  form.AddField("a", std::int64_t{-5});
  WebRequest request = WebRequest::Post(server_.Url("/form"), form);
  request.Send();
  ASSERT_TRUE(Finish(request));
  ASSERT_TRUE(request.Succeeded()) << request.Error();

  const auto received = server_.RequestsTo("/form");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  // The Chinese character is three bytes in UTF-8, E4 B8 AD, and each is escaped by itself.
  EXPECT_EQ(received[0].body, "room_id=0&desc=a%20b%26c%3Dd%2F%E4%B8%AD&z=1&a=-5");
  EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  // Checks the way back too: the server's decoded fields must equal what was put in.
  const std::vector<HttpField> expected = {{"room_id", "0"}, {"desc", "a b&c=d/中"}, {"z", "1"}, {"a", "-5"}};
  EXPECT_EQ(received[0].form, expected);
}

TEST_F(WebRequestTest, HeadGivesHeadersWithoutBody) {
  // 5 * 1048576 = 5242880 bytes, the length the answer has to announce although no body is
  // delivered.
  server_.ServeContent("/pkg.zip", Pattern(5242880));
  WebRequest request = WebRequest::Head(server_.Url("/pkg.zip"));
  request.Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_TRUE(request.Succeeded()) << request.Error();
  EXPECT_EQ(request.GetResponseHeader("content-length"), "5242880");
  EXPECT_TRUE(request.Bytes().empty());
  EXPECT_EQ(server_.RequestsTo("/pkg.zip").at(0).method, "HEAD");
}

// Covers a missing page, a server error, a broken-off body, a port without a listener and an
// unsupported scheme, and checks which kind of failure each one becomes.
TEST_F(WebRequestTest, FailuresAreReportedByKind) {
  server_.Route("GET", "/json", [](const RecordedRequest&) { return TestHttpResponse{200, R"({"a":1})"}; });
  server_.ServeContent("/big", Pattern(200000));
  server_.SetFault("/big", HttpFault::kCutMidBody);
  // The fault takes precedence over the route above, so a 500 is expected instead of the JSON
  // answer.
  server_.SetFault("/json", HttpFault::kServerError);
  // Starting and stopping a second server yields a port that was free a moment ago, where a
  // connection should be refused.
  TestHttpServer closed;
  ASSERT_TRUE(closed.Start());
  const std::string closed_url = closed.Url("/nothing");
  closed.Stop();

  struct Case {
    std::string url;
    WebRequestResult result;
    std::string error_part;
  };
  // An empty error_part is found at position 0 of any text, so for those cases just the check for
  // a non-empty error counts. Their wording comes from lower layers and isn't fixed here.
  const std::vector<Case> cases = {
      {server_.Url("/missing"), WebRequestResult::kProtocolError, "404"},
      {server_.Url("/json"), WebRequestResult::kProtocolError, "500"},
      {server_.Url("/big"), WebRequestResult::kConnectionError, ""},
      {closed_url, WebRequestResult::kConnectionError, ""},
      {"ftp://127.0.0.1/x", WebRequestResult::kConnectionError, "Unsupported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebRequest request = WebRequest::Get(c.url);
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Result(), c.result);
    EXPECT_FALSE(request.Error().empty());
    EXPECT_NE(request.Error().find(c.error_part), std::string::npos) << request.Error();
  }
}

// Callers can show or log this text as it is, so status line, code and result name are compared
// exactly.
TEST_F(WebRequestTest, ErrorStatusLineIsTheErrorText) {
  WebRequest request = WebRequest::Get(server_.Url("/missing"));
  request.Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request.ResponseCode(), 404);
  EXPECT_EQ(ToString(request.Result()), "ProtocolError");
}

TEST_F(WebRequestTest, TimeoutEndsASlowBody) {
  server_.ServeContent("/slow", Pattern(100000));
  server_.SetFault("/slow", HttpFault::kSlowBody);
  WebRequest request = WebRequest::Get(server_.Url("/slow"));
  // The limit spans the whole request, so a body that keeps trickling in still runs out of time
  // after 0.2 seconds. A time-out shares its result with an unreachable host.
  request.SetTimeout(0.2);
  request.Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebRequestResult::kConnectionError);
}

// Runs three requests for the same body side by side on one pump; they must end differently
// without disturbing each other.
TEST_F(WebRequestTest, BodyLimitAndDecoderFailAsDataProcessing) {
  server_.ServeContent("/body", Pattern(10000));
  WebRequest capped = WebRequest::Get(server_.Url("/body"));
  // A tenth of the 10000 byte body, so the limit is passed well before the end.
  capped.SetMaxBodyBytes(1000);
  capped.Send();

  std::size_t seen = 0;
  WebRequest accepted =
      WebRequest::GetTexture(server_.Url("/body"), [&seen](std::span<const std::uint8_t> body) {
        // The decoder runs later, during pumping, so the captured variable has to live until the
        // request is done.
        seen = body.size();
        return true;
      });
  accepted.Send();
  WebRequest refused = WebRequest::GetAudioClip(server_.Url("/body"), [](auto) { return false; });
  refused.Send();

  ASSERT_TRUE(Finish(capped));
  ASSERT_TRUE(Finish(accepted));
  ASSERT_TRUE(Finish(refused));
  EXPECT_EQ(capped.Result(), WebRequestResult::kDataProcessingError);
  EXPECT_TRUE(accepted.Succeeded());
  EXPECT_EQ(seen, 10000u);
  EXPECT_EQ(refused.Result(), WebRequestResult::kDataProcessingError);
  // A refused body isn't thrown away: the caller can still read all 10000 bytes, for example to
  // log them.
  EXPECT_EQ(refused.Bytes().size(), 10000u);
}

// Works on an unsent request, so no route for "/x" is needed.
TEST_F(WebRequestTest, MalformedHeaderIsRefused) {
  WebRequest request = WebRequest::Get(server_.Url("/x"));
  LogCapture capture;
  // The CR and LF would end the header line and start a second one.
  EXPECT_FALSE(request.SetRequestHeader("X-Evil", "a\r\nInjected: yes"));
  // A space isn't allowed in a header name.
  EXPECT_FALSE(request.SetRequestHeader("Bad Name", "v"));
  // A refusal leaves the request usable: a well-formed header is still accepted afterwards.
  EXPECT_TRUE(request.SetRequestHeader("Range", "bytes=0-"));
  EXPECT_TRUE(capture.Contains("malformed request header"));
}

// A resumable download: 400 of 1000 bytes are already in the file.
TEST_F(WebRequestTest, FileDownloadAppendsOnlyAMatchingRange) {
  const std::string content = Pattern(1000);
  server_.ServeContent("/pkg.zip", content);

  struct Case {
    const char* name;
    HttpFault fault;
    bool restart_on_full_body;
    WebRequestResult result;
    std::string file_after;
  };
  // The rows pair a server behaviour with what must be on disk afterwards. Where the answer
  // doesn't fit, the 400 old bytes stay untouched so that a later attempt can resume. In the cut
  // case the file ends at 700: the 400 old bytes plus 300 of the missing 600.
  const std::vector<Case> cases = {
      {"matching 206", HttpFault::kNone, false, WebRequestResult::kSuccess, content},
      {"200 refused", HttpFault::kFullInsteadOfPartial, false, WebRequestResult::kDataProcessingError,
       content.substr(0, 400)},
      {"200 restarts", HttpFault::kFullInsteadOfPartial, true, WebRequestResult::kSuccess, content},
      {"wrong Content-Range", HttpFault::kWrongContentRange, false, WebRequestResult::kDataProcessingError,
       content.substr(0, 400)},
      {"500 body not written", HttpFault::kServerError, false, WebRequestResult::kProtocolError,
       content.substr(0, 400)},
      {"cut keeps what arrived", HttpFault::kCutMidBody, false, WebRequestResult::kConnectionError,
       content.substr(0, 700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "pkg.temp";
    // Earlier cases leave 400, 700 or 1000 bytes behind, so each one starts over from the same
    // partial file.
    WriteFile(path, content.substr(0, 400));
    server_.SetFault("/pkg.zip", c.fault);
    // Makes at(0) below refer to this case's request and not to the first case's.
    server_.ClearRequests();

    FileDownloadOptions options;
    options.path = path;
    options.require_matching_range = true;
    options.restart_on_full_body = c.restart_on_full_body;
    WebRequest request = WebRequest::GetFile(server_.Url("/pkg.zip"), options);
    // The options describe which answer is acceptable; asking for the rest of the file is still up
    // to the caller.
    ASSERT_TRUE(request.SetRequestHeader("Range", "bytes=400-"));
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Result(), c.result) << request.Error();
    EXPECT_EQ(ReadFile(path), c.file_after);
    EXPECT_EQ(server_.RequestsTo("/pkg.zip").at(0).Header("range"), "bytes=400-");
  }
}

// Resuming must not join the halves of two different files, so a range with the right offsets is
// still refused if its version marks differ.
TEST_F(WebRequestTest, FileDownloadRefusesARangeOfAnotherVersion) {
  const std::string content = Pattern(1000);
  server_.ServeContent("/pkg.zip", content);
  const std::string etag = server_.ETagOf("/pkg.zip");
  struct Case {
    const char* name;
    std::string etag;
    std::string last_modified;
    std::uint64_t total;
    bool appended;
  };
  // An empty string or a total of 0 means nothing is expected, so that mark isn't compared. One
  // mismatch is enough: in the last row the ETag fits, but 1001 isn't the real total of 1000.
  const std::vector<Case> cases = {
      {"same version", etag, "", 1000, true},
      {"nothing expected", "", "", 0, true},
      {"another ETag", "\"other\"", "", 0, false},
      {"another date", "", "Mon, 01 Jan 2024 00:00:00 GMT", 0, false},
      {"another total", etag, "", 1001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "pkg.temp";
    WriteFile(path, content.substr(0, 400));
    FileDownloadOptions options;
    options.path = path;
    options.require_matching_range = true;
    options.expected_etag = c.etag;
    options.expected_last_modified = c.last_modified;
    // The size of the complete file, not of the 600 bytes that the range delivers.
    options.expected_total = c.total;
    WebRequest request = WebRequest::GetFile(server_.Url("/pkg.zip"), options);
    ASSERT_TRUE(request.SetRequestHeader("Range", "bytes=400-"));
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Succeeded(), c.appended) << request.Error();
    // A refused answer must leave the partial file exactly as it was.
    EXPECT_EQ(ReadFile(path), c.appended ? content : content.substr(0, 400));
  }
}

// A tiny budget holds transfers back chunk by chunk; no byte may be lost or repeated.
TEST_F(WebRequestTest, BudgetedPumpsDeliverEveryByteOnce) {
  // 3 * 1048576 = 3145728 bytes, far more than one pump can move within the budget set below.
  constexpr std::size_t kSize = 3 << 20;
  server_.ServeGenerated("/big.bin", kSize);
  WriteFile(folder_ / "local.bin", Pattern(kSize));
  // The local copy can be read through a file URL just because its folder is made an allowed root.
  Settings::Set("web.file_roots", folder_.string());
  // One microsecond per pump, so the work is cut into many small steps.
  pump_.SetPumpBudgetMs(0.001);

  // The three requests cover the different paths of a body: network to file, network to memory and
  // file to memory.
  WebRequest network = WebRequest::GetFile(server_.Url("/big.bin"), {.path = folder_ / "net.bin"});
  WebRequest memory = WebRequest::Get(server_.Url("/big.bin"));
  WebRequest local = WebRequest::Get("file://" + (folder_ / "local.bin").string());
  network.Send();
  memory.Send();
  local.Send();
  int pumps = 0;
  // Uses its own deadline instead of Finish, because the pumps are counted and all three requests
  // have to end.
  const auto deadline = std::chrono::steady_clock::now() + kTestWaitLimit;
  for (; std::chrono::steady_clock::now() < deadline && pump_.ActiveCount() > 0; ++pumps) {
    pump_.Pump();
    // Leaves time for more data to arrive; without a pause the loop would mostly spin.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(pump_.ActiveCount(), 0u);
  // Shows that the budget really split the work; otherwise the comparisons below would prove
  // little.
  EXPECT_GT(pumps, 10);
  const std::string expected = Pattern(kSize);
  EXPECT_TRUE(network.Succeeded()) << network.Error();
  // Compared with == inside EXPECT_TRUE, because a failing EXPECT_EQ would print megabytes.
  EXPECT_TRUE(ReadFile(folder_ / "net.bin") == expected);
  EXPECT_TRUE(memory.Text() == expected);
  EXPECT_TRUE(local.Text() == expected);
}

// A world's pump measures its budget on the world's clock: on a manual clock the same frames
// deliver the same bytes however slow the machine (a recorded session replays frame for
// frame), while a wall clock holds a big file back over several frames.
TEST_F(WebRequestTest, AWorldsPumpSpendsItsBudgetOnTheWorldsClock) {
  constexpr std::size_t kSize = 3 << 20;
  WriteFile(folder_ / "local.bin", Pattern(kSize));
  Settings::Set("web.file_roots", folder_.string());
  // Set before the worlds below are created, since their pumps get no budget passed in directly.
  Settings::Set("web.pump_budget_ms", "0.001");
  // Builds a fresh world on the given clock and returns how many frames it took to read the file.
  const auto frames_to_read = [this](std::unique_ptr<Clock> clock) {
    World world(std::move(clock));
    WebRequests& pump = world.Service<WebRequests>();
    WebRequest local = WebRequest::Get("file://" + (folder_ / "local.bin").string());
    // Names the pump explicitly, since the fixture's own pump_ exists at the same time.
    local.Send(pump);
    int frames = 0;
    // The frame limit ends the loop if the request gets stuck; the body comparison then fails.
    for (; frames < 100000 && !local.IsDone(); ++frames) world.Step();
    EXPECT_TRUE(local.Text() == Pattern(kSize));
    return frames;
  };
  // A manual clock stands still while the pump works, so the budget isn't used up and all 3 MiB
  // arrive in a single frame.
  EXPECT_EQ(frames_to_read(std::make_unique<ManualClock>()), 1);
  EXPECT_GT(frames_to_read(std::make_unique<WallClock>()), 1);
  // TearDown resets just the folder setting, so this one has to be unset here.
  Settings::Unset("web.pump_budget_ms");
}

TEST_F(WebRequestTest, FileDownloadWithoutChecksAppendsWhatArrives) {
  const std::string content = Pattern(1000);
  server_.ServeContent("/pkg.zip", content);
  // The server ignores the range and sends all 1000 bytes.
  server_.SetFault("/pkg.zip", HttpFault::kFullInsteadOfPartial);
  const fs::path path = folder_ / "pkg.temp";
  WriteFile(path, content.substr(0, 400));

  WebRequest appended = WebRequest::GetFile(server_.Url("/pkg.zip"), {.path = path});
  ASSERT_TRUE(appended.SetRequestHeader("Range", "bytes=400-"));
  appended.Send();
  ASSERT_TRUE(Finish(appended));
  EXPECT_TRUE(appended.Succeeded());
  // Without require_matching_range the full body lands behind the old part: 400 + 1000 = 1400
  // bytes. This is the mix-up the range check exists to prevent.
  EXPECT_EQ(ReadFile(path), content.substr(0, 400) + content);
  // Counts what this request wrote, without the 400 bytes that were there before.
  EXPECT_EQ(appended.DownloadedBytes(), 1000u);

  // Truncating drops those 1400 bytes first, so the file ends with the 1000 bytes of the body.
  WebRequest rewritten =
      WebRequest::GetFile(server_.Url("/pkg.zip"), {.path = path, .mode = FileWriteMode::kTruncate});
  rewritten.Send();
  ASSERT_TRUE(Finish(rewritten));
  EXPECT_EQ(ReadFile(path), content);
}

TEST_F(WebRequestTest, FileDownloadCreatesTheFileEvenWhenTheServerFails) {
  const fs::path path = folder_ / "never.temp";
  WebRequest request = WebRequest::GetFile(server_.Url("/missing"), {.path = path});
  request.Send();
  // Checked before the first pump: the target is opened during Send, not when data arrives.
  EXPECT_TRUE(fs::exists(path));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebRequestResult::kProtocolError);
  // The body of an error answer must not end up in the download.
  EXPECT_EQ(fs::file_size(path), 0u);

  LogCapture capture;
  // The parent folders don't exist and aren't created, so opening fails within Send and the
  // request is done without a pump.
  WebRequest unwritable = WebRequest::GetFile(server_.Url("/missing"), {.path = folder_ / "no/such/dir/x"});
  unwritable.Send();
  EXPECT_TRUE(unwritable.IsDone());
  EXPECT_EQ(unwritable.Result(), WebRequestResult::kDataProcessingError);
  EXPECT_TRUE(capture.Contains("Cannot open"));
}

// Tries to reach a file outside the permitted folder by "..", directly and through a link, next to
// forms that must work.
TEST_F(WebRequestTest, FileUrlsAreServedOnlyFromTheAllowedFolders) {
  const fs::path allowed = folder_ / "allowed";
  fs::create_directories(allowed / "sub");
  WriteFile(allowed / "sub/voice.wav", "0123456789");
  WriteFile(folder_ / "secret.txt", "secret");
  // The link itself lies inside the permitted folder while its target doesn't, so comparing the
  // path before following links would let it through.
  fs::create_symlink(folder_ / "secret.txt", allowed / "link.txt");
  // Just the subfolder is permitted; secret.txt sits one level above it.
  Settings::Set("web.file_roots", allowed.string());

  struct Case {
    std::string url;
    WebRequestResult result;
    std::string body;
  };
  // A ".." is fine as long as the path stays inside: "sub/../sub" works, while
  // "sub/../../secret.txt" leaves the folder. Refused and missing files end with the same result.
  const std::vector<Case> cases = {
      {"file://" + (allowed / "sub/voice.wav").string(), WebRequestResult::kSuccess, "0123456789"},
      {"file://" + (allowed / "sub/../sub/voice.wav").string(), WebRequestResult::kSuccess, "0123456789"},
      {"file://" + (allowed / "sub/../../secret.txt").string(), WebRequestResult::kConnectionError, ""},
      {"file://" + (folder_ / "secret.txt").string(), WebRequestResult::kConnectionError, ""},
      {"file://" + (allowed / "link.txt").string(), WebRequestResult::kConnectionError, ""},
      {"file://" + (allowed / "missing.wav").string(), WebRequestResult::kConnectionError, ""},
      {"file://other-host" + (allowed / "sub/voice.wav").string(), WebRequestResult::kConnectionError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture capture;
    WebRequest request = WebRequest::Get(c.url);
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Result(), c.result) << request.Error();
    EXPECT_EQ(request.Text(), c.body);
  }
}

TEST_F(WebRequestTest, FileUrlHonoursHeadAndAnOpenRange) {
  WriteFile(folder_ / "data.bin", "0123456789");
  Settings::Set("web.file_roots", folder_.string());
  const std::string url = "file://" + (folder_ / "data.bin").string();

  WebRequest head = WebRequest::Head(url);
  head.Send();
  ASSERT_TRUE(Finish(head));
  // The size of the ten-character file, given without delivering a body.
  EXPECT_EQ(head.GetResponseHeader("Content-Length"), "10");

  const fs::path target = folder_ / "copy.temp";
  // The first four bytes are in place, so the range starting at offset 4 adds "456789" and
  // completes the file.
  WriteFile(target, "0123");
  WebRequest ranged = WebRequest::GetFile(url, {.path = target, .require_matching_range = true});
  ASSERT_TRUE(ranged.SetRequestHeader("Range", "bytes=4-"));
  ranged.Send();
  ASSERT_TRUE(Finish(ranged));
  // File URLs imitate the HTTP status for ranges, so the same resume check works for both.
  EXPECT_EQ(ranged.ResponseCode(), 206);
  EXPECT_EQ(ReadFile(target), "0123456789");
}

// Checks three ways a running request can end early: its owner goes away, its pump goes away, or
// it is aborted.
TEST_F(WebRequestTest, RequestsEndWithTheirPumpOrOwner) {
  server_.ServeContent("/slow", Pattern(100000));
  server_.SetFault("/slow", HttpFault::kSlowBody);
  {
    WebRequest dropped = WebRequest::Get(server_.Url("/slow"));
    dropped.Send();
    pump_.Pump();
    // The slow body keeps the request active after one pump, so the drop to zero below comes from
    // the destructor.
    EXPECT_EQ(pump_.ActiveCount(), 1u);
  }
  EXPECT_EQ(pump_.ActiveCount(), 0u);

  // Declared outside the block so that it outlives the inner pump and can be examined afterwards.
  WebRequest orphan = WebRequest::Get(server_.Url("/slow"));
  {
    WebRequests inner;  // becomes current
    orphan.Send();
    inner.Pump();
  }
  // Destroying a pump finishes its requests, so a caller polling IsDone doesn't wait forever.
  EXPECT_TRUE(orphan.IsDone());
  EXPECT_EQ(orphan.Result(), WebRequestResult::kConnectionError);
  // The pump that was current before the inner one takes over again.
  EXPECT_EQ(WebRequests::Current(), &pump_);

  WebRequest aborted = WebRequest::Get(server_.Url("/slow"));
  aborted.Send();
  // Aborted before any pump has run, which must give the same error text.
  aborted.Abort();
  EXPECT_EQ(aborted.Error(), "Request aborted");
}

// The way services use requests: a routine sends, waits until done, then reads the body.
class Fetcher : public Behaviour {
 public:
  // Read when the routine starts, so it has to be filled in before then.
  std::string url;
  std::string body;
  bool finished = false;

 protected:
  void Start() override { StartRoutine(Fetch()); }

 private:
  Routine Fetch() {
    // Lives in the coroutine's frame, so the reference captured below stays valid while the
    // routine is suspended.
    WebRequest request = WebRequest::Get(url);
    request.Send();
    co_await Wait::Until([&request] { return request.IsDone(); });
    body = request.Text();
    // Set last: the test polls this flag and then reads body.
    finished = true;
  }
};

// Uses no fixture and creates no pump itself, so the request can complete just because the world
// provides one and runs it in Step.
TEST(WebRequestInWorld, TheFrameLoopPumpsRequestsForRoutines) {
  TestHttpServer server;
  ASSERT_TRUE(server.Start());
  server.Route("GET", "/ping", [](const RecordedRequest&) { return TestHttpResponse{200, "pong"}; });
  World world;
  Fetcher& fetcher = SceneObject::Create("Fetcher").AddComponent<Fetcher>();
  fetcher.url = server.Url("/ping");
  EXPECT_TRUE(
      WaitUntil([&] { return fetcher.finished; }, [&] { world.Step(); }, "the routine's fetch to finish"));
  EXPECT_EQ(fetcher.body, "pong");
  EXPECT_EQ(WebRequests::Current(), world.FindService<WebRequests>());
}

// Runs outside the fixture, so no pump is current. The request ends inside Send and the address is
// not contacted.
TEST(WebRequestWithoutPump, FailsAtOnceWithAnErrorLine) {
  LogCapture capture;
  WebRequest request = WebRequest::Get("http://127.0.0.1:1/");
  request.Send();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), WebRequestResult::kConnectionError);
  EXPECT_TRUE(capture.Contains("create an engine::WebRequests"));
}

TEST(FileUrlTest, ToPathAcceptsLocalFormsOnly) {
  EXPECT_EQ(FileUrl::ToPath("file:///a/b.wav"), fs::path("/a/b.wav"));
  // "." and "c/.." are removed as plain text, so none of these paths has to exist on disk.
  EXPECT_EQ(FileUrl::ToPath("FILE:///a/./c/../b.wav"), fs::path("/a/b.wav"));
  EXPECT_EQ(FileUrl::ToPath("file://localhost/a/b.wav"), fs::path("/a/b.wav"));
  // Anything but "localhost" before the first slash is refused, which also covers a relative path.
  EXPECT_EQ(FileUrl::ToPath("file://host/a"), std::nullopt);
  EXPECT_EQ(FileUrl::ToPath("file://relative"), std::nullopt);
  EXPECT_EQ(FileUrl::ToPath("http://x/a"), std::nullopt);
}

TEST(ServerAddressTest, ComesFromTheSettingWithoutADefault) {
  LogCapture capture;
  // Clears a value that may have been set from outside, so that the missing setting is what gets
  // tested.
  Settings::Unset("server.base_url");
  EXPECT_EQ(ServerAddress::BaseUrl(), std::nullopt);
  EXPECT_TRUE(capture.Contains("server.base_url"));
  Settings::Set("server.base_url", "https://school.example/");
  // The trailing slash is gone, so appending "/path" doesn't double it.
  EXPECT_EQ(ServerAddress::BaseUrl(), "https://school.example");
  Settings::Set("server.base_url", "ftp://school.example");
  EXPECT_EQ(ServerAddress::BaseUrl(), std::nullopt);
  Settings::Unset("server.base_url");
}

TEST(ReachabilityTest, SettingOverridesTheInterfaces) {
  const std::vector<std::pair<std::string, NetworkReachability>> cases = {
      {"none", NetworkReachability::kNotReachable},
      {"carrier", NetworkReachability::kCarrierDataNetwork},
      {"lan", NetworkReachability::kLocalAreaNetwork},
  };
  for (const auto& [text, expected] : cases) {
    // With a valid value the interfaces aren't read, so the outcome doesn't depend on the machine
    // running the test.
    Settings::Set("network.reachability", text);
    EXPECT_EQ(Reachability::Current(), expected) << text;
  }
  Settings::Unset("network.reachability");
  // Pins the number, since callers report these values as network modes and reordering the enum
  // would change them.
  EXPECT_EQ(static_cast<int>(NetworkReachability::kCarrierDataNetwork), 1);
  EXPECT_TRUE(Reachability::IsCarrierInterface("wwan0"));
  EXPECT_TRUE(Reachability::IsCarrierInterface("rmnet_data0"));
  EXPECT_FALSE(Reachability::IsCarrierInterface("eth0"));
  // Differs from the carrier prefix "wwan" by one letter, but is an ordinary local interface.
  EXPECT_FALSE(Reachability::IsCarrierInterface("wlan0"));
}

}  // namespace
}  // namespace engine

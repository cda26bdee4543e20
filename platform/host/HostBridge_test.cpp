/*
 * Drives HostBridge's line framing through an in-memory transport and through real pipes, then
 * through HostChannel's polling once per frame. Bytes are fed in, a poll or a World step carries
 * them through framing, and the lines gathered by a handler are compared with what was expected.
 * In the other direction sent messages are read back from the memory record or from the far end of
 * a pipe. The handlers write into locals of the test, so polling stays within the lifetime of
 * those locals.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/host/HostChannel.h"
#include "platform/host/MemoryHostBridge.h"
#include "platform/host/StdioHostBridge.h"

namespace engine {
namespace {

// Sets a fresh handler before its single Poll because the handler refers to this call's own
// vector. Framing state lives in the bridge, so a partial line survives from one call to the next.
std::vector<std::string> Receive(HostBridge& bridge) {
  std::vector<std::string> got;
  bridge.SetHandler([&](std::string_view line) { got.emplace_back(line); });
  bridge.Poll();
  return got;
}

TEST(MemoryHostBridgeTest, FramesIncomingBytesIntoLines) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;  // one Poll after each chunk
    std::vector<std::string> expected;
  };
  // In the third case the first Poll keeps "3,ab" and delivers nothing; the second appends "c" and
  // delivers "3,abc". In the last case nothing comes out, since this bridge never reports the end
  // of its input.
  const std::vector<Case> cases = {
      {"one message", {"2,u1,tok,0\n"}, {"2,u1,tok,0"}},
      {"crlf ends are trimmed", {"3,abc\r\n4,u,t\r\n"}, {"3,abc", "4,u,t"}},
      {"partial line waits for its end", {"3,ab", "c\n"}, {"3,abc"}},
      {"empty fields and empty lines pass unchanged", {",,\n\n"}, {",,", ""}},
      {"no end yet", {"2,u1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bridge per case keeps an unfinished line from running into the next case.
    MemoryHostBridge bridge;
    std::vector<std::string> got;
    bridge.SetHandler([&](std::string_view line) { got.emplace_back(line); });
    for (const std::string& chunk : c.chunks) {
      bridge.InjectBytes(chunk);
      bridge.Poll();
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(MemoryHostBridgeTest, OverlongLineIsDroppedAndTheNextOneArrives) {
  LogCapture capture;
  MemoryHostBridge bridge;
  std::vector<std::string> got;
  bridge.SetHandler([&](std::string_view line) { got.emplace_back(line); });
  const std::string huge(HostBridge::kMaxLineBytes + 10, 'x');
  // Split over polls so the limit is enforced across partial reads too.
  bridge.InjectBytes(huge.substr(0, 1000));
  bridge.Poll();
  // The second part is 64546 bytes, under the limit of 65536 by itself; only with the 1000 bytes
  // already held does it reach 65546 and get dropped.
  bridge.InjectBytes(huge.substr(1000));
  bridge.Poll();
  // The first line break only ends the discarded line and delivers nothing; framing then starts
  // afresh with "3,ok".
  bridge.InjectBytes("\n3,ok\n");
  bridge.Poll();
  EXPECT_EQ(got, std::vector<std::string>{"3,ok"});
  EXPECT_TRUE(capture.Contains("longer than"));
}

TEST(MemoryHostBridgeTest, SendsRecordOneLineEach) {
  LogCapture capture;
  MemoryHostBridge bridge;
  bridge.Send("0,澜岳驾校");
  bridge.Send("2");
  bridge.Send("1,a\nb");
  EXPECT_EQ(bridge.Sent(), (std::vector<std::string>{"0,澜岳驾校", "2", "1,a b"}));
  EXPECT_TRUE(capture.Contains("line breaks"));
  EXPECT_EQ(bridge.TakeSent().size(), 3u);
  EXPECT_TRUE(bridge.Sent().empty());

  bridge.CloseOutput();
  // CanSend is false by now, so Send stops before WriteLine and nothing is recorded.
  bridge.Send("5,");
  EXPECT_TRUE(bridge.Sent().empty());
  EXPECT_TRUE(capture.Contains("closed"));
}

TEST(MemoryHostBridgeTest, HandlerMaySendWhileReceiving) {
  MemoryHostBridge bridge;
  bridge.SetHandler([&](std::string_view line) { bridge.Send(std::string("echo ") + std::string(line)); });
  bridge.InjectLine("3,a");
  bridge.InjectLine("3,b");
  // Poll frames both lines before it calls the handler, so the sends made in between cannot
  // disturb what is still to be delivered.
  EXPECT_EQ(bridge.Poll(), 2);
  EXPECT_EQ(bridge.Sent(), (std::vector<std::string>{"echo 3,a", "echo 3,b"}));
}

// Owns both ends of a pipe, while the bridge only borrows them. Declare it before the bridge, so
// that the bridge is destroyed first.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_.data()), 0); }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  int Read() const { return fds_[0]; }
  int Write() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }
  // The write blocks once the pipe is full, so a large text needs a reader running at the same
  // time. A failed assertion leaves this method only, not the calling test.
  void Put(std::string_view text) const {
    ASSERT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Reads until the pipe is empty. Without O_NONBLOCK the last read would wait for more, because
  // the writing end is still open.
  std::string Drain() const {
    const int flags = ::fcntl(fds_[0], F_GETFL);
    ::fcntl(fds_[0], F_SETFL, flags | O_NONBLOCK);
    std::string out;
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while ((got = ::read(fds_[0], buffer.data(), buffer.size())) > 0) out.append(buffer.data(), got);
    return out;
  }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // Marks the end as closed, so the destructor cannot close a descriptor number that has since
    // been reused.
    fd = -1;
  }
  std::array<int, 2> fds_{-1, -1};
};

TEST(StdioHostBridgeTest, ReadsWithoutBlockingAndWritesLines) {
  Pipe incoming;
  Pipe outgoing;
  StdioHostBridge bridge(incoming.Read(), outgoing.Write());

  // Nothing written yet: Poll must return at once rather than wait for input.
  EXPECT_TRUE(Receive(bridge).empty());

  incoming.Put("2,user,token,1\n3,qr");
  EXPECT_EQ(Receive(bridge), std::vector<std::string>{"2,user,token,1"});
  incoming.Put("code\n");
  EXPECT_EQ(Receive(bridge), std::vector<std::string>{"3,qrcode"});

  bridge.Send("3,");
  bridge.Send("0,title");
  EXPECT_EQ(outgoing.Drain(), "3,\n0,title\n");

  LogCapture capture;
  // With the only writing end closed, read returns 0, which the bridge takes as the end of input.
  incoming.CloseWrite();
  EXPECT_TRUE(Receive(bridge).empty());
  EXPECT_TRUE(bridge.InputClosed());
}

TEST(StdioHostBridgeTest, ALastLineWithoutLineBreakArrivesAtTheEndOfInput) {
  LogCapture capture;
  {
    // The end of input comes in the same poll as the last bytes.
    Pipe incoming;
    StdioHostBridge bridge(incoming.Read(), -1);
    // "3,a" is framed as usual; the tail "4,u,t\r" has no line break, so Poll itself trims the
    // "\r" and delivers it once the end is seen.
    incoming.Put("3,a\n4,u,t\r");
    incoming.CloseWrite();
    EXPECT_EQ(Receive(bridge), (std::vector<std::string>{"3,a", "4,u,t"}));
    // The tail was cleared on delivery, so polling after the end does not repeat it.
    EXPECT_TRUE(Receive(bridge).empty());
  }
  {
    // The last bytes wait as a partial line until a later poll sees the end.
    Pipe incoming;
    StdioHostBridge bridge(incoming.Read(), -1);
    incoming.Put("2,u1,tok,0");
    EXPECT_TRUE(Receive(bridge).empty());
    // No new bytes come with the end; Poll must still deliver the text held since the earlier
    // call.
    incoming.CloseWrite();
    EXPECT_EQ(Receive(bridge), std::vector<std::string>{"2,u1,tok,0"});
    EXPECT_TRUE(Receive(bridge).empty());
  }
  {
    // An overlong unterminated tail stays dropped.
    Pipe incoming;
    StdioHostBridge bridge(incoming.Read(), -1);
    const std::string huge(HostBridge::kMaxLineBytes + 10, 'x');
    std::vector<std::string> got;
    bridge.SetHandler([&](std::string_view line) { got.emplace_back(line); });
    // The text can exceed what a pipe holds, so it is written from a second thread while this one
    // polls; on one thread the write could wait forever.
    std::thread writer([&] {
      incoming.Put(huge);
      incoming.CloseWrite();
    });
    while (!bridge.InputClosed()) bridge.Poll();
    writer.join();
    bridge.Poll();
    EXPECT_TRUE(got.empty());
  }
}

TEST(StdioHostBridgeTest, ClosedReaderDoesNotEndTheProcess) {
  LogCapture capture;
  Pipe outgoing;
  StdioHostBridge bridge(-1, outgoing.Write());
  // With no reader left, the next write fails with EPIPE, and WriteLine then marks the output
  // closed.
  outgoing.CloseRead();
  bridge.Send("4,");  // EPIPE, not SIGPIPE
  EXPECT_FALSE(bridge.CanSend());
  bridge.Send("5,");
  EXPECT_TRUE(capture.Contains("closed"));
}

TEST(HostChannelTest, DeliversMessagesAtTheInputStageOfTheNextFrame) {
  World world;
  std::vector<std::string> got;
  std::vector<std::int64_t> frames;
  HostChannel& channel = HostChannel::Current();
  // Set before any bridge exists, so this also checks that Install hands the handler on.
  channel.SetHandler([&](std::string_view line) {
    got.emplace_back(line);
    frames.push_back(world.Times().FrameCount());
  });
  auto owned = std::make_unique<MemoryHostBridge>();
  // Taken before the move; it stays valid because the channel keeps this bridge until another
  // replaces it.
  MemoryHostBridge& bridge = *owned;
  channel.Install(std::move(owned));

  bridge.InjectLine("2,u1,tok,0");
  bridge.InjectLine("3,qr");
  EXPECT_TRUE(got.empty());  // nothing until a frame runs
  world.Step();
  EXPECT_EQ(got, (std::vector<std::string>{"2,u1,tok,0", "3,qr"}));
  // Both lines belong to frame 1: one poll delivers everything that was waiting.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 1}));
  world.Step();
  EXPECT_EQ(got.size(), 2u);

  channel.Send("3,");
  EXPECT_EQ(bridge.Sent(), std::vector<std::string>{"3,"});
}

}  // namespace
}  // namespace engine

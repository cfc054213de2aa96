// The watches that the program's one wait serves: a ready descriptor's
// handler runs inside any wait (the pacing sleep's too, with no time left),
// a deadline's when it passes, and a handler may change the table under the
// wait without a removed watch running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/linux/Win32Subset.h"
#include "platform/posix/EndSignals.h"
#include "platform/posix/Watches.h"

namespace {

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  void Fill() const { ASSERT_EQ(write(ends[1], "x", 1), 1); }
  void Drain() const {
    char byte;
    (void)!read(ends[0], &byte, 1);
  }
};

// What a handler saw, and what it does next.
struct Seen {
  const Pipe* pipe = nullptr;
  std::vector<short> calls;
  bool wake = false;
  int removeOther = -1;
};

bool Record(void* context, short ready) {
  Seen& seen = *static_cast<Seen*>(context);
  seen.calls.push_back(ready);
  if (seen.pipe && ready) seen.pipe->Drain();
  if (seen.removeOther >= 0) platform::RemoveWatch(seen.removeOther);
  return seen.wake;
}

class Watches : public testing::Test {
 protected:
  void TearDown() override {
    for (int id : ids_) platform::RemoveWatch(id);
  }
  int Add(int descriptor, Seen& seen) {
    const int id = platform::AddWatch(descriptor, POLLIN, Record, &seen);
    EXPECT_GE(id, 0);
    ids_.push_back(id);
    return id;
  }
  std::vector<int> ids_;
};

TEST_F(Watches, AReadyDescriptorIsServedByEveryWait) {
  struct Case {
    const char* name;
    void (*wait)();
  };
  const Case cases[] = {
      {"the queue's wait, with time left", [] { EXPECT_TRUE(platform::WaitForInputOrEndSignal(-1, 20)); }},
      {"the pacing sleep with no time", [] { Sleep(0); }},
      {"the pacing sleep", [] { Sleep(5); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Pipe pipe;
    Seen seen;
    seen.pipe = &pipe;
    const int id = Add(pipe.ends[0], seen);
    pipe.Fill();
    test.wait();
    EXPECT_EQ(seen.calls, std::vector<short>{POLLIN});
    platform::RemoveWatch(id);
  }
}

TEST_F(Watches, AHandlerEndsTheWaitOnlyWhenItAsks) {
  Pipe pipe;
  Seen seen;
  seen.pipe = &pipe;
  seen.wake = true;
  Add(pipe.ends[0], seen);
  pipe.Fill();
  // Without the handler's word this wait would have no end.
  EXPECT_TRUE(platform::WaitForInputOrEndSignal(-1, -1));
  EXPECT_EQ(seen.calls.size(), 1u);
}

TEST_F(Watches, ADeadlineRunsItsHandlerOnceWithNoEvents) {
  Seen seen;
  const int id = Add(-1, seen);
  platform::UpdateWatch(id, -1, 0, platform::WatchClockMs() + 10);
  // A wait with no limit of its own ends at the deadline once the handler
  // asks.
  seen.wake = true;
  EXPECT_TRUE(platform::WaitForInputOrEndSignal(-1, -1));
  EXPECT_EQ(seen.calls, std::vector<short>{0});
  Sleep(0);
  EXPECT_EQ(seen.calls.size(), 1u) << "the deadline stayed";
}

TEST_F(Watches, AWatchRemovedByAnEarlierHandlerDoesNotRun) {
  Pipe first;
  Pipe second;
  Seen removing;
  Seen removed;
  removing.pipe = &first;
  removed.pipe = &second;
  Add(first.ends[0], removing);
  removing.removeOther = Add(second.ends[0], removed);
  first.Fill();
  second.Fill();
  Sleep(0);
  EXPECT_EQ(removing.calls.size(), 1u);
  EXPECT_TRUE(removed.calls.empty());
}

TEST_F(Watches, TheCallersDescriptorStillEndsTheWait) {
  Pipe caller;
  Pipe other;
  Seen seen;
  seen.pipe = &other;
  Add(other.ends[0], seen);
  other.Fill();
  caller.Fill();
  EXPECT_TRUE(platform::WaitForInputOrEndSignal(caller.ends[0], -1));
  EXPECT_EQ(seen.calls.size(), 1u);
}

}  // namespace

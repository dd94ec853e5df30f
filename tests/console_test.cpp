// The console: DOS byte queue, delays, back end calls and close handling.
#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

// Exercises the console through its free functions: keys go in as bytes and are read back in
// order, waits are counted or passed to a back end, and a close request runs the handler or throws
// ProgramQuit. Queue, back end and close handler are shared by all callers, so a test that
// installs a back end or handler must not leave it behind.
class ConsoleTest : public ::testing::Test {
 protected:
  // A test's back end is a local object, so the pointer to it must be gone before the next test
  // uses the console.
  void TearDown() override { SetConsoleBackend(nullptr); }
};

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenCode) {
  PushExtendedKey(Key::F5);
  PushKeyByte('j');
  PushExtendedKey(Key::CtrlF1);
  std::vector<uint8_t> got;
  while (KeyPressed()) got.push_back(ReadKey());
  EXPECT_EQ(got, (std::vector<uint8_t>{0x00, 0x3F, 0x6A, 0x00, 0x5E}));
}

TEST_F(ConsoleTest, EmptyQueueWithoutBackendAnswersNoKey) {
  EXPECT_FALSE(KeyPressed());
  PushKeyBytes({1, 2});
  EXPECT_EQ(QueuedKeyCount(), 2u);
  ClearKeyQueue();
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleTest, ReadKeyPastTheQueueAbortsWithAMessage) {
  // The call ends the process, so GoogleTest runs it in a child process and matches the message
  // there.
  EXPECT_DEATH(ReadKey(), "empty key queue");
}

TEST_F(ConsoleTest, DelaysAreCountedAndNegativeOnesCountAsZero) {
  Delay(25);
  Delay(175);
  Delay(-5);
  DelayStats s = GetDelayStats();
  EXPECT_EQ(s.count, 3);
  // 25 + 175 + 0 = 200; the negative delay still counts as the third call.
  EXPECT_EQ(s.totalMs, 200);
}

TEST_F(ConsoleTest, TextLinesAreKept) {
  WriteTextLine("Treiber Nr.: 9");
  WriteTextLine("");
  EXPECT_EQ(TextScreenOutput(), "Treiber Nr.: 9\n\n");
}

// A back end that records its calls and feeds one key when asked to block.
struct RecordingBackend : ConsoleBackend {
  int presents = 0, polls = 0, blocks = 0, pausedMs = 0;
  void Present() override { presents++; }
  void WaitForInput(bool blocking) override {
    if (blocking) {
      blocks++;
      // ReadKey has to return a byte after the blocking wait, so the back end must supply one
      // here.
      PushKeyByte('x');
    } else {
      polls++;
    }
  }
  void Pause(int ms) override { pausedMs += ms; }
};

TEST_F(ConsoleTest, EveryWaitPresentsAndAsksTheBackendOnlyWhenTheQueueIsEmpty) {
  RecordingBackend backend;
  SetConsoleBackend(&backend);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.polls, 1);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(backend.blocks, 1);
  PushKeyByte('y');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');
  // Still 1, because the queued 'y' answered both calls without the back end.
  EXPECT_EQ(backend.polls, 1);
  EXPECT_EQ(backend.blocks, 1);
  Delay(25);
  EXPECT_EQ(backend.pausedMs, 25);
  // Two KeyPressed calls, two ReadKey calls and one Delay present the frame once each.
  EXPECT_EQ(backend.presents, 5);
}

TEST_F(ConsoleTest, CloseWithoutHandlerQuits) { EXPECT_THROW(RequestClose(), ProgramQuit); }

int handlerRuns = 0;
void NestedCloseHandler() {
  handlerRuns++;
  RequestClose();  // a second close while the first is handled is ignored
}
void QuittingHandler() { throw ProgramQuit{}; }

TEST_F(ConsoleTest, CloseHandlerRunsOnceAtATimeAndMayQuit) {
  // The counter is global, so it is reset for repeated runs in one process.
  handlerRuns = 0;
  SetCloseHandler(NestedCloseHandler);
  RequestClose();
  EXPECT_EQ(handlerRuns, 1);
  RequestClose();
  EXPECT_EQ(handlerRuns, 2);  // the guard was released
  SetCloseHandler(QuittingHandler);
  EXPECT_THROW(RequestClose(), ProgramQuit);
  SetCloseHandler(NestedCloseHandler);
  RequestClose();  // released after the throw as well
  EXPECT_EQ(handlerRuns, 3);
  SetCloseHandler(nullptr);
  // Without a handler the request quits again, and no handler stays installed for later tests.
  EXPECT_THROW(RequestClose(), ProgramQuit);
}

}  // namespace

// The tests' main: every test runs on a fresh simulator bound on its thread,
// so each starts from the state the program starts in.
#include <gtest/gtest.h>

#include <memory>

#include "app/simulator.h"

namespace {

class FreshSimulatorPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    simulator_ = std::make_unique<Simulator>();
    before_ = BindSimulator(simulator_.get());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    BindSimulator(before_);
    simulator_.reset();
  }

  std::unique_ptr<Simulator> simulator_;
  Simulator* before_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Suite set-ups run on this one; each test gets its own.
  auto suites = std::make_unique<Simulator>();
  SimulatorScope bound(*suites);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSimulatorPerTest);
  return RUN_ALL_TESTS();
}

// Gives every test of a test program a runtime of its own, so no test sees another's services.
#include <memory>

#include <gtest/gtest.h>

#include "platform/runtime.h"

namespace {

// A fresh runtime from before a test's fixture is built until after it is destroyed, with the
// log's echo off (tests read the lines instead). Worlds that need more build their own on top.
class RuntimePerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    runtime_ = std::make_unique<platform::Runtime>();
    runtime_->Log().SetEcho(false);
  }
  void OnTestEnd(const testing::TestInfo&) override { runtime_.reset(); }

 private:
  std::unique_ptr<platform::Runtime> runtime_;
};

const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
  return true;
}();

}  // namespace

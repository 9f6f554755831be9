// After every test, every installed service is put back as before anything was installed, so a clock,
// store, sink or ad service one test installs never reaches the next.
#include <gtest/gtest.h>

#include "ui/GameServices.h"

namespace thornvale {
namespace {

class ServicesResetAfterEachTest final : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ResetAllServices(); }
};

// Registered before the test main runs the tests; gtest owns and deletes the listener.
const bool kServicesResetRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ServicesResetAfterEachTest);
    return true;
}();

}  // namespace
}  // namespace thornvale

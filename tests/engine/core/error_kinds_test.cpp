/*
 * Raises three kinds of error in one run and checks that the log counts them apart. A failed
 * look-up by name and a plain exception come from component updates, so they repeat with the
 * frames, while the report is a single direct call. Clearing the log must also bring the Missing
 * count back to 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"
#include "support/core_fixture.hpp"
#include "support/probe.hpp"

using testing_support::CoreTest;

namespace {

struct Grumpy : eng::Component {
    void update() override { throw std::runtime_error("grumpy"); }
};

class ErrorKindsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A local static is initialized once per process, so a later SetUp does not register the
        // name again.
        static const bool registered = [] {
            eng::registry().add<Grumpy>("Grumpy");
            return true;
        }();
        (void)registered;
    }
    long long count(eng::ErrorKind kind) { return eng::log().errors(kind); }
};

TEST_F(ErrorKindsTest, MissingLookUpsOtherExceptionsAndReportsAreCountedApart) {
    make("A").add<testing_support::Probe>().find_on_update = "Ghost";
    make("B").add<Grumpy>();
    step(3);
    eng::error_log("a file that does not read");
    // Three frames with one failed look-up each give 3, and Grumpy's throws add up the same way.
    EXPECT_EQ(count(eng::ErrorKind::Missing), 3);
    EXPECT_EQ(count(eng::ErrorKind::Exception), 3);
    EXPECT_EQ(count(eng::ErrorKind::Report), 1);
    EXPECT_TRUE(eng::log().contains("error: Grumpy.update on \"B\": grumpy"));  // the line reads as before
    eng::log().clear();
    EXPECT_EQ(count(eng::ErrorKind::Missing), 0);
}

}  // namespace

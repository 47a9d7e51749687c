/*
 * Checks that the log keeps a separate count for each kind of error: a failed lookup, another
 * exception thrown by a component, and a line reported directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

struct Grumpy : eng::Component {
    void update() override { throw std::runtime_error("grumpy"); }
};

class ErrorKindsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs once per test but the registry outlives a test; the static initializer adds
        // the type a single time.
        static const bool registered = [] {
            eng::registry().add<Grumpy>("Grumpy");
            return true;
        }();
        (void)registered;
    }
    long long count(eng::ErrorKind kind) { return eng::log().errors(kind); }
};

TEST_F(ErrorKindsTest, MissingLookUpsOtherExceptionsAndReportsAreCountedApart) {
    load_json(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "findOnUpdate": "Ghost"}]},
      {"name": "B", "components": [{"type": "Grumpy"}]}
    ]})");
    // Both components fail once per frame, so three frames give 3 missing and 3 exceptions, next
    // to the one direct report.
    step(3);
    eng::error_log("a file that does not read");
    EXPECT_EQ(count(eng::ErrorKind::Missing), 3);
    EXPECT_EQ(count(eng::ErrorKind::Exception), 3);
    EXPECT_EQ(count(eng::ErrorKind::Report), 1);
    EXPECT_TRUE(eng::log().contains("error: Grumpy.update on \"B\": grumpy"));  // the line reads as before
    eng::log().clear();
    EXPECT_EQ(count(eng::ErrorKind::Missing), 0);
}

}  // namespace

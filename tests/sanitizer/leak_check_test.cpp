// The sanitizer build's leak check still catches a leak of ours. tests/lsan.supp holds back
// the GL driver's own leaks, which every program drawing with Mesa has at exit; a suppression
// that reached too far (a library our callbacks run under, such as GLUT's) would hide our
// leaks as well, and every other test would still pass. A fixture window leaks one block from
// its display callback and quits: LeakSanitizer must end it with the sanitizers' status,
// naming the fixture's function, and that block must be all it reports.
#include <optional>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "xapp.h"

namespace {

using namespace std::chrono_literals;

const std::string kLeakingWindow = LEAKING_WINDOW; // see sanitizer/leaking_window.cpp

// The status that the sanitizers' settings (tests/CMakeLists.txt) give every report.
constexpr int kReportStatus = 86;

TEST(LeakCheck, ReportsALeakInOurCallbackAndNothingOfTheDriver)
{
    ::testing::AssertionResult shown = ::testing::AssertionFailure();
    std::optional<int> status;
    std::string output;
    // The harness fails a test whose program reported; here that report is the point.
    EXPECT_NONFATAL_FAILURE(
        {
            xt::XApp app(kLeakingWindow);
            shown = app.waitForWindow("sanitizer: leaks");
            if (shown) {
                app.type("\x1b");
                status = app.waitExit(60s);
            }
            output = app.output();
        },
        "the program's sanitizer reported");
    ASSERT_TRUE(shown);
    ASSERT_TRUE(status.has_value()) << "still running 60 s after Escape:\n" << output;
    EXPECT_EQ(*status, kReportStatus) << output;
    EXPECT_NE(output.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
        << output;
    EXPECT_NE(output.find("leakOnFirstFrame"), std::string::npos)
        << "the report does not name the fixture's callback:\n"
        << output;
    EXPECT_NE(output.find("4242 byte(s) leaked in 1 allocation(s)"), std::string::npos)
        << "the report holds more than the fixture's one block:\n"
        << output;
}

} // namespace

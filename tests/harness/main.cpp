// The main of every test program here, in place of GoogleTest's own. Two additions:
//
// - A test that ends its process before it finishes fails. The in-process tests call the
//   programs' own functions, and some of those call exit(0) (a quit key, for one): without
//   this, the process would end with status 0 and its test would count as passed.
// - Under ctest with a resource file (scripts/test), each test runs on the virtual X server
//   that ctest allots to it, so that tests can run side by side without their windows
//   covering one another.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void failIfATestIsRunning()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A death test's child is meant to end inside its test; its parent judges how.
    if (!test || ::testing::internal::InDeathTestChild()) return;
    std::fprintf(stderr,
                 "\n%s.%s ended the test process before the test finished (exit was called); "
                 "it fails.\n",
                 test->test_suite_name(), test->name());
    std::fflush(nullptr);
    _exit(EXIT_FAILURE);
}

// ctest gives the allotted display as CTEST_RESOURCE_GROUP_0_DISPLAYS="id:<number>,slots:1".
void useAllottedDisplay()
{
    const char *allotted = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (!allotted) return;
    const std::string text = allotted;
    const auto start = text.find("id:");
    if (start == std::string::npos) return;
    const std::string number = text.substr(start + 3, text.find(',', start) - start - 3);
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    useAllottedDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    std::atexit(failIfATestIsRunning);
    return RUN_ALL_TESTS();
}

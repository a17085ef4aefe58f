// The programs of the Windows zip (scripts/windows) as a person on Windows meets them, run
// under Wine on the test's virtual X server: each .exe started from the folder it was unzipped
// into, in a Windows environment (no DISPLAY, which freeglut for Windows would take for a
// display name and warn about). Its window, its pictures after the same keys as on Linux (the
// pictures in docs/, and the Linux build run beside it), its keys and its exit status; and the
// DLLs each .exe needs, which every Windows must have.
//
// tests/windows/prepare.sh unzips the zip and makes the Wine prefix before these tests run.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "docs_pictures.h"
#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kUnpacked = WINDOWS_UNPACKED; // the zip's files, unzipped
const std::string kDocs = DOCS_DIR;

// Wine's loader, a prefix made once for all the tests, and none of Wine's own messages.
// Mono and Gecko are never asked for: nothing here needs them, and installing them would
// open a dialog.
void useWine()
{
    setenv("WINEPREFIX", WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
}

// Runs `command` through Windows' cmd in `folder`, with DISPLAY removed from the environment
// that the command sees. Wine's X driver reads DISPLAY from the Unix side, which keeps it.
std::unique_ptr<xt::XApp> onWindows(const std::string &command,
                                    const std::string &folder = kUnpacked)
{
    useWine();
    return std::make_unique<xt::XApp>(
        WINE_LOADER, std::vector<std::string>{"cmd", "/c", "set DISPLAY=&& " + command}, folder);
}

struct Program {
    std::string name;
    int width, height;
};

void PrintTo(const Program &program, std::ostream *out)
{
    *out << program.name;
}

const std::vector<Program> kPrograms = {
    {"zantrel", 400, 400},
    {"quorvel", 640, 480},
    {"brixano", 600, 400},
};

std::string title(const std::string &program)
{
    return docs::kTitles.at(program);
}

// ---- What each .exe needs ----------------------------------------------------------------

// The DLLs every Windows has. advapi32 is freeglut's: it reads the names of joysticks and a
// dial box's port from the registry.
bool comesWithWindows(std::string dll)
{
    std::transform(dll.begin(), dll.end(), dll.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                                 "opengl32.dll", "glu32.dll",  "winmm.dll",
                                                 "advapi32.dll", "msvcrt.dll"};
    // The Universal C runtime, where the toolchain links against it instead of msvcrt.
    return system.count(dll) || dll.rfind("api-ms-win-crt-", 0) == 0 || dll == "ucrtbase.dll";
}

std::vector<std::string> importedDlls(const std::string &exe)
{
    std::vector<std::string> dlls;
    FILE *dump = popen((std::string(OBJDUMP) + " -p '" + exe + "'").c_str(), "r");
    if (!dump) return dlls;
    char line[512];
    const std::string mark = "DLL Name: ";
    while (std::fgets(line, sizeof line, dump)) {
        std::string text = line;
        const auto at = text.find(mark);
        if (at == std::string::npos) continue;
        text = text.substr(at + mark.size());
        text.erase(text.find_last_not_of(" \r\n") + 1);
        dlls.push_back(text);
    }
    pclose(dump);
    return dlls;
}

class WindowsProgram : public ::testing::TestWithParam<Program> {};

TEST_P(WindowsProgram, NeedsOnlyDllsThatComeWithWindows)
{
    const std::string exe = kUnpacked + "/" + GetParam().name + ".exe";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const std::vector<std::string> dlls = importedDlls(exe);
    ASSERT_FALSE(dlls.empty()) << "objdump found no imports in " << exe;
    for (const std::string &dll : dlls)
        EXPECT_TRUE(comesWithWindows(dll)) << GetParam().name << ".exe needs " << dll;
}

// ---- The window and the quit key ---------------------------------------------------------

TEST_P(WindowsProgram, OpensItsWindowAndEscapeEndsItWithStatusZero)
{
    const Program &program = GetParam();
    auto app = onWindows(program.name + ".exe");
    ASSERT_TRUE(app->waitForWindow(title(program.name), 30s)) << app->output();
    const xt::Geometry geometry = app->geometry();
    EXPECT_EQ(geometry.width, program.width);
    EXPECT_EQ(geometry.height, program.height);
    app->type("\x1b");
    const std::optional<int> status = app->waitExit(10s);
    ASSERT_TRUE(status) << program.name << ".exe still runs after Escape";
    EXPECT_EQ(*status, 0);
    // Nothing of the program's, nor of freeglut's or Wine's.
    EXPECT_EQ(app->output(), "");
}

INSTANTIATE_TEST_SUITE_P(Zip, WindowsProgram, ::testing::ValuesIn(kPrograms),
                         [](const auto &test) { return test.param.name; });

TEST(WindowsScene, QEndsItWithStatusZero)
{
    auto app = onWindows("zantrel.exe");
    ASSERT_TRUE(app->waitForWindow(title("zantrel"), 30s)) << app->output();
    app->type("q");
    EXPECT_EQ(app->waitExit(10s).value_or(-1), 0);
}

// What a program started the same way finds in its environment.
TEST(WindowsEnvironment, HoldsNoDisplay)
{
    auto app = onWindows("cmd /c set");
    ASSERT_EQ(app->waitExit(30s).value_or(-1), 0) << app->output();
    const std::string variables = app->output();
    EXPECT_NE(variables.find("ComSpec="), std::string::npos) << variables;
    EXPECT_EQ(variables.find("\nDISPLAY="), std::string::npos) << variables;
}

// ---- A missing picture -------------------------------------------------------------------

class WindowsSceneWithout : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowsSceneWithout, EndsWithStatusOne)
{
    // The zip's folder without the one picture.
    // Named by the process too: the sanitizer tree or a second run may do the same at once.
    const fs::path folder = fs::path(::testing::TempDir()) /
                            ("without-" + GetParam() + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto &entry : fs::directory_iterator(kUnpacked))
        if (entry.path().filename() != GetParam())
            fs::copy(entry.path(), folder / entry.path().filename());

    auto app = onWindows("zantrel.exe", folder.string());
    const std::optional<int> status = app->waitExit(30s);
    ASSERT_TRUE(status) << "zantrel.exe still runs without " << GetParam();
    EXPECT_EQ(*status, 1) << app->output();
    EXPECT_EQ(app->output(), "");
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Zip, WindowsSceneWithout,
                         ::testing::Values("glass.bmp", "wood.bmp", "timao.bmp", "Target.tga"),
                         [](const auto &test) {
                             std::string name = test.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// ---- Pictures: the same as on Linux ------------------------------------------------------

// The pictures of docs/, which are the Linux build's frames (tests/docs_pictures_test.cpp):
// the start of each program, and the scene after steps, a hit, in lines, from above and with
// its spot light off. The scene draws its camera, cylinder and sphere with Wine's own GLU.
class WindowsDocsPicture : public ::testing::TestWithParam<docs::Picture> {};

TEST_P(WindowsDocsPicture, MatchesWhatLinuxDraws)
{
    const docs::Picture &picture = GetParam();
    ASSERT_EQ(picture.error, "");
    const xt::Image reference = xt::loadPng(kDocs + "/" + picture.name + ".png");
    ASSERT_GT(reference.width, 0) << "docs/" << picture.name << ".png is missing or unreadable";

    auto app = onWindows(picture.program + ".exe");
    ASSERT_TRUE(app->waitForWindow(title(picture.program), 30s)) << app->output();
    std::string why;
    xt::Image observed = docs::pictureAfter(*app, picture.keys, picture.masks, why);
    ASSERT_GT(observed.width, 0) << why;
    // Under Wine the frame capture cannot follow the program (see WindowsCourt), so the picture
    // after the keys is the one the window held still for 400 ms. A busy machine may hold a
    // step of the shot's flight that long: a picture that is not the reference is judged only
    // once the window has not changed after it for 3 s, looking on for up to 30 s.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    const xt::Grab grab = [&] { return app->grab(); };
    while (picture.masks.empty() && std::chrono::steady_clock::now() < giveUp &&
           xt::countDifferingPixels(observed, reference) > docs::kAllowedPixels &&
           xt::waitForChange(grab, observed, 3s)) {
        const xt::Image later = xt::stillPicture(grab);
        if (later.width > 0) observed = later;
    }
    EXPECT_TRUE(xt::matchesReference(observed, reference, docs::kAllowedPixels, picture.masks))
        << "docs/" << picture.name << ".png, keys \"" << docs::joined(picture.keys) << "\"";
    EXPECT_EQ(app->output(), "");
}

INSTANTIATE_TEST_SUITE_P(Docs, WindowsDocsPicture, ::testing::ValuesIn(docs::listedPictures(kDocs)),
                         docs::testName);

// Keys that docs/ has no picture for, typed into the Linux build and then into the .exe: the
// lighting square's switches and turns.
struct Keys {
    std::string name, program;
    std::vector<std::string> groups;
};

void PrintTo(const Keys &keys, std::ostream *out)
{
    *out << keys.name;
}

class WindowsKeys : public ::testing::TestWithParam<Keys> {};

TEST_P(WindowsKeys, DrawWhatLinuxDraws)
{
    const Keys &keys = GetParam();
    std::string why;
    xt::Image onLinux;
    {
        xt::XApp app(xt::runDir() + "/" + keys.program, {}, xt::runDir(), xt::Capture::frames);
        ASSERT_TRUE(app.waitForWindow(title(keys.program))) << app.output();
        onLinux = docs::pictureAfter(app, keys.groups, {}, why);
        ASSERT_GT(onLinux.width, 0) << "Linux: " << why;
    }
    auto app = onWindows(keys.program + ".exe");
    ASSERT_TRUE(app->waitForWindow(title(keys.program), 30s)) << app->output();
    const xt::Image windows = docs::pictureAfter(*app, keys.groups, {}, why);
    ASSERT_GT(windows.width, 0) << "Windows: " << why;
    EXPECT_TRUE(xt::matchesReference(windows, onLinux, docs::kAllowedPixels))
        << "keys \"" << docs::joined(keys.groups) << "\"";
    EXPECT_EQ(app->output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lighting, WindowsKeys,
    ::testing::Values(Keys{"LightingOff", "quorvel", {"l"}}, Keys{"RedOff", "quorvel", {"0"}},
                      Keys{"GreenAndBlueOff", "quorvel", {"1", "2"}},
                      Keys{"TurnedAboutEachAxis", "quorvel", {"qq", "aaa", "z"}}),
    [](const auto &test) { return test.param.name; });

// ---- The court's ball --------------------------------------------------------------------

// The ball's centre column on its row (X's row 189, between the paddles), or nothing when no
// ball-sized white run is there.
std::optional<int> ballColumn(const xt::Image &image)
{
    int first = -1, last = -1;
    for (int x = 108; x <= 491; ++x)
        if (xt::near(image.at(x, 189), xt::kWhite)) {
            if (first < 0) first = x;
            last = x;
        }
    const int width = last - first + 1;
    if (first <= 108 || last >= 491 || width < 14 || width > 16) return std::nullopt;
    return (first + last) / 2;
}

TEST(WindowsCourt, TheBallRunsAlongItsRow)
{
    auto app = onWindows("brixano.exe");
    ASSERT_TRUE(app->waitForWindow(title("brixano"), 30s)) << app->output();
    // Wine's X driver opens the host's libGL itself and looks glXSwapBuffers up in it, past any
    // preloaded library, so the frame capture cannot follow the ball here: the window is read
    // until the ball has shown at five places that span 20 columns. No pace is asked for: a busy
    // machine runs the court's ticks late and the ball goes slower, by design. Only a ball that
    // stops (or never shows) fails, once the wait ends.
    std::set<int> columns;
    const bool ran = xt::waitUntil(
        [&] {
            if (const auto column = ballColumn(app->grab())) columns.insert(*column);
            return columns.size() >= 5 && *columns.rbegin() - *columns.begin() >= 20;
        },
        60s);
    EXPECT_TRUE(ran) << "in 60 s the ball showed at " << columns.size() << " places"
                     << (columns.empty() ? std::string()
                                         : ", from " + std::to_string(*columns.begin()) + " to " +
                                               std::to_string(*columns.rbegin()));
}

} // namespace

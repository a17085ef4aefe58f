// The pictures in docs/ against what the programs draw now. Each line of docs/pictures.txt
// names a picture, its program and the keys typed before it was taken; the test types the same
// keys into the real program and compares the window, pixel by pixel, with the picture. The
// scene's pictures are also its reference frames: how it is lit, shaded, tessellated and
// textured from a few camera positions. And the README shows every one of them, and only
// pictures that scripts/docs makes.
//
// A change that is meant to change a picture: run scripts/docs, look at the new pictures, and
// commit them with the change.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;

const std::string kDocs = DOCS_DIR;

// How many pixels may differ beyond the per-channel tolerance: an edge that a rasteriser puts
// one pixel over, here and there. On this machine none does; every fault tried on purpose in
// how the scene is lit, shaded, tessellated or textured changed more than a hundred in some
// picture.
constexpr int kAllowedPixels = 40;

struct Picture {
    std::string name, program;
    std::vector<std::string> keys; // groups, each typed once the window holds still
    std::vector<xt::Rect> masks;
    std::string error; // what could not be read in its line
};

void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.name;
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<Picture> listedPictures()
{
    std::vector<Picture> pictures;
    std::ifstream list(kDocs + "/pictures.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::stringstream words(line);
        Picture picture;
        std::string keys, option;
        if (!(words >> picture.name) || picture.name[0] == '#') continue;
        words >> picture.program >> keys;
        if (keys.empty()) picture.error = "no keys column (\"-\" for none)";
        if (keys != "-") picture.keys = split(keys, '|');
        while (words >> option) {
            if (option.rfind("until=", 0) == 0) continue; // for scripts/docs
            xt::Rect mask{};
            char c1, c2, c3;
            std::stringstream in(option.substr(option.find('=') + 1));
            if (option.rfind("mask=", 0) == 0 &&
                in >> mask.x >> c1 >> mask.y >> c2 >> mask.width >> c3 >> mask.height)
                picture.masks.push_back(mask);
            else
                picture.error = "cannot read the option " + option;
        }
        pictures.push_back(picture);
    }
    return pictures;
}

std::string joined(const std::vector<std::string> &groups)
{
    std::string text;
    for (const std::string &group : groups)
        text += (text.empty() ? "" : "|") + group;
    return text.empty() ? "-" : text;
}

// `image` with every pixel inside `masks` black, so that what moves there cannot keep two
// grabs from agreeing.
xt::Image blackedOut(xt::Image image, const std::vector<xt::Rect> &masks)
{
    for (const xt::Rect &mask : masks) {
        const int left = std::max(mask.x, 0), right = std::min(mask.x + mask.width, image.width);
        if (left >= right) continue;
        for (int y = std::max(mask.y, 0); y < std::min(mask.y + mask.height, image.height); ++y) {
            const auto row = image.rgb.begin() + 3 * std::ptrdiff_t(y) * image.width;
            std::fill(row + 3 * left, row + 3 * right, 0);
        }
    }
    return image;
}

const std::map<std::string, std::string> kTitles = {
    {"zantrel", "Movimento da Camera na Cena"},
    {"quorvel", "OpenGL - Utilizando Luz"},
    {"brixano", "QUADRIVO"},
};

class DocsPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(DocsPicture, MatchesWhatTheProgramDraws)
{
    const Picture &picture = GetParam();
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(kTitles.count(picture.program), 1u) << "no program " << picture.program;
    const xt::Image reference = xt::loadPng(kDocs + "/" + picture.name + ".png");
    ASSERT_GT(reference.width, 0) << "docs/" << picture.name << ".png is missing or unreadable";

    xt::XApp app(xt::runDir() + "/" + picture.program, {}, xt::runDir());
    ASSERT_TRUE(app.waitForWindow(kTitles.at(picture.program))) << app.output();
    const xt::Grab grab = [&] { return app.grab(); };
    xt::Image observed;
    if (picture.masks.empty() || !picture.keys.empty()) {
        std::string why;
        observed = xt::stillAfterKeys(app, picture.keys, grab, why);
        ASSERT_GT(observed.width, 0) << why;
    } else {
        // A window that never holds still: only its masked part moves, so any whole frame
        // serves.
        observed = xt::steadyPicture([&] { return blackedOut(app.grab(), picture.masks); });
        ASSERT_GT(observed.width, 0) << "the window never showed one whole frame twice";
    }
    EXPECT_TRUE(xt::matchesReference(observed, reference, kAllowedPixels, picture.masks))
        << "docs/" << picture.name << ".png, keys \"" << joined(picture.keys)
        << "\"; if the change is meant, run scripts/docs and look at the new pictures";
}

INSTANTIATE_TEST_SUITE_P(Listed, DocsPicture, ::testing::ValuesIn(listedPictures()),
                         [](const auto &test) {
                             std::string name = test.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// What the README shows: every listed picture and nothing that scripts/docs does not make.
TEST(DocsList, TheReadmeShowsEveryListedPictureAndOnlyThose)
{
    std::ifstream readme(README_FILE);
    ASSERT_TRUE(readme) << README_FILE;
    const std::string text{std::istreambuf_iterator<char>(readme), {}};
    // Markdown pictures: ![words](docs/NAME.png)
    std::set<std::string> shown;
    const std::string link = "](docs/";
    for (auto at = text.find(link); at != std::string::npos; at = text.find(link, at + 1)) {
        const auto from = at + link.size(), to = text.find(')', from);
        if (to != std::string::npos) shown.insert(text.substr(from, to - from));
    }

    std::set<std::string> made = {"zantrel-shot.gif", "brixano-ball.gif"}; // the animations
    const std::vector<Picture> listed = listedPictures();
    ASSERT_FALSE(listed.empty()) << "no pictures listed in docs/pictures.txt";
    for (const Picture &p : listed)
        made.insert(p.name + ".png");
    for (const std::string &name : made) {
        EXPECT_EQ(shown.count(name), 1u) << "the README does not show docs/" << name;
        EXPECT_TRUE(std::ifstream(kDocs + "/" + name).good()) << "docs/" << name << " is missing";
    }
    for (const std::string &name : shown)
        EXPECT_EQ(made.count(name), 1u)
            << "the README shows docs/" << name << ", which scripts/docs does not make";
}

} // namespace

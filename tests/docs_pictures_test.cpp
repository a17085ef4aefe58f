// The pictures in docs/ against what the programs draw now. Each line of docs/pictures.txt
// names a picture, its program and the keys typed before it was taken; the test types the same
// keys into the real program and compares the window, pixel by pixel, with the picture. The
// scene's pictures are also its reference frames: how it is lit, shaded, tessellated and
// textured from a few camera positions. And the README shows every one of them, and only
// pictures that scripts/docs makes.
//
// A change that is meant to change a picture: run scripts/docs, look at the new pictures, and
// commit them with the change.
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "docs_pictures.h"
#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;

const std::string kDocs = DOCS_DIR;

using docs::Picture;

class DocsPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(DocsPicture, MatchesWhatTheProgramDraws)
{
    const Picture &picture = GetParam();
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(docs::kTitles.count(picture.program), 1u) << "no program " << picture.program;
    const xt::Image reference = xt::loadPng(kDocs + "/" + picture.name + ".png");
    ASSERT_GT(reference.width, 0) << "docs/" << picture.name << ".png is missing or unreadable";

    xt::XApp app(xt::runDir() + "/" + picture.program, {}, xt::runDir(), xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow(docs::kTitles.at(picture.program))) << app.output();
    std::string why;
    const xt::Image observed = docs::pictureAfter(app, picture.keys, picture.masks, why);
    ASSERT_GT(observed.width, 0) << why;
    EXPECT_TRUE(xt::matchesReference(observed, reference, docs::kAllowedPixels, picture.masks))
        << "docs/" << picture.name << ".png, keys \"" << docs::joined(picture.keys)
        << "\"; if the change is meant, run scripts/docs and look at the new pictures";
}

INSTANTIATE_TEST_SUITE_P(Listed, DocsPicture, ::testing::ValuesIn(docs::listedPictures(kDocs)),
                         docs::testName);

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

    // The animations, and the scene's page in a browser: as it opens, on a phone, and with a
    // frame's calls shown (scripts/docs --web-page).
    std::set<std::string> made = {"zantrel-shot.gif", "brixano-ball.gif", "web-page.png",
                                  "web-page-phone.png", "web-page-calls.png"};
    const std::vector<Picture> listed = docs::listedPictures(kDocs);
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

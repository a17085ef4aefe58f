// The pictures in docs/, which Mesa's fixed function drew, against the three programs built
// over the web edition's OpenGL layer (build/web/*-gl11): the same keys, the same measure as
// the layer's feature table (tests/layer_features_test.cpp).
#include <string>

#include "docs_pictures.h"
#include "layer_comparison.h"
#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;
using docs::Picture;

const std::string kDocs = DOCS_DIR;

// The scene's floor, far off, shows many texels in a pixel: where a texel coordinate falls
// exactly on a texel boundary, Mesa's fused multiply-adds may pick the other texel than the
// layer's shader (see kTexelTie in tests/layer_features_test.cpp). A few such pixels, no more.
constexpr int kTexelTies = 8;

// The lines of polygons drawn in line mode (the scene's "i") cover Mesa's pixels exactly, but
// the texture coordinate along a line, worked out from planes in single precision, comes out
// a hair apart from Mesa's here and there, and on the glass's fine streaks a hair is the next
// texel: about a hundred pixels, each by no more than 12/255.
const std::string kLinePicture = "zantrel-lines";
constexpr int kLineTexels = 160;

class LayerDocsPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(LayerDocsPicture, MatchesWhatMesaDrew)
{
    const Picture &picture = GetParam();
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(docs::kTitles.count(picture.program), 1u) << "no program " << picture.program;
    const xt::Image reference = xt::loadPng(kDocs + "/" + picture.name + ".png");
    ASSERT_GT(reference.width, 0) << "docs/" << picture.name << ".png is missing or unreadable";

    // From the run folder, where the scene finds its pictures.
    // The layer filters the scene's textures texel by texel in its shader, which llvmpipe runs
    // far slower than Mesa's own texturing: on a busy machine (load 9 on 2 cores) a frame of the
    // scene took up to 0.6 s. The picture after the keys is therefore the one the program
    // settles on (xt::Capture::frames), never one the window merely held for a while.
    xt::XApp app(std::string(LAYER_PROGRAMS) + "/" + picture.program + "-gl11", {}, xt::runDir(),
                 xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow(docs::kTitles.at(picture.program))) << app.output();
    std::string why;
    const xt::Image observed = docs::pictureAfter(app, picture.keys, picture.masks, why);
    ASSERT_GT(observed.width, 0) << why;
    EXPECT_EQ(app.output(), "") << "the program or the layer said something";
    const layer::Difference d = layer::differenceOf(observed, reference, picture.masks);
    std::printf("%-18s %s\n", (picture.name + ":").c_str(), layer::describe(d, reference).c_str());
    const int allowed = picture.name == kLinePicture ? kLineTexels : kTexelTies;
    EXPECT_TRUE(
        xt::matchesReference(observed, reference, allowed, picture.masks, layer::kTolerance))
        << layer::describe(d, reference) << "; docs/" << picture.name << ".png, keys \""
        << docs::joined(picture.keys) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Listed, LayerDocsPicture, ::testing::ValuesIn(docs::listedPictures(kDocs)),
                         docs::testName);

} // namespace

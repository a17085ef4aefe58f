// The pictures in docs/ as docs/pictures.txt lists them: a picture's name, its program, the
// keys typed before it is taken and the rectangles a comparison leaves out. Read by the test
// that compares them with the programs as built here, and by the one that compares them with
// the programs built for Windows, running under Wine.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "probe.h"
#include "xapp.h"

namespace docs {

// How many pixels may differ beyond the per-channel tolerance: an edge that a rasteriser puts
// one pixel over, here and there. On this machine none does; every fault tried on purpose in
// how the scene is lit, shaded, tessellated or textured changed more than a hundred in some
// picture.
inline constexpr int kAllowedPixels = 40;

struct Picture {
    std::string name, program;
    std::vector<std::string> keys; // groups, each typed once the window holds still
    std::vector<xt::Rect> masks;
    std::string error; // what could not be read in its line
};

inline void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.name;
}

inline std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// `docs` is the folder that holds pictures.txt.
inline std::vector<Picture> listedPictures(const std::string &docs)
{
    std::vector<Picture> pictures;
    std::ifstream list(docs + "/pictures.txt");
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

inline std::string joined(const std::vector<std::string> &groups)
{
    std::string text;
    for (const std::string &group : groups)
        text += (text.empty() ? "" : "|") + group;
    return text.empty() ? "-" : text;
}

// `image` with every pixel inside `masks` black, so that what moves there cannot keep two
// grabs from agreeing.
inline xt::Image blackedOut(xt::Image image, const std::vector<xt::Rect> &masks)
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

// The picture the window of `app` holds still on after the groups of `keys`; or, for a window
// that never holds still because its masked part moves, the first whole frame it shows twice.
// An empty picture when there is none, with `why` saying so.
inline xt::Image pictureAfter(xt::XApp &app, const std::vector<std::string> &keys,
                              const std::vector<xt::Rect> &masks, std::string &why)
{
    const xt::Grab grab = [&] { return app.grab(); };
    if (masks.empty() || !keys.empty()) return xt::stillAfterKeys(app, keys, grab, why);
    xt::Image image = xt::steadyPicture([&] { return blackedOut(app.grab(), masks); });
    if (!image.width) why = "the window never showed one whole frame twice";
    return image;
}

// A picture's name as a test's: letters and digits, the rest "_".
inline std::string testName(const ::testing::TestParamInfo<Picture> &info)
{
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

inline const std::map<std::string, std::string> kTitles = {
    {"zantrel", "Movimento da Camera na Cena"},
    {"quorvel", "OpenGL - Utilizando Luz"},
    {"brixano", "QUADRIVO"},
};

} // namespace docs

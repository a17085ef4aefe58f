// The web edition's OpenGL layer answers what a program asks as Mesa answers it: every glGet
// in its four types, the lights, materials, textures and texture environment, glReadPixels in
// every format and type, and glGetError after the calls OpenGL refuses (tests/layer/queries.cpp,
// built over Mesa and over the layer, prints them case by case; here both run and each case's
// lines must agree). And the layer defines every entry point of OpenGL 1.0 and 1.1 that the
// Khronos registry lists, and names once a run what it does not draw.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::string kMesaAsker = MESA_ASKER;
const std::string kLayerAsker = LAYER_ASKER;

// The cases that run in a process of their own, from OpenGL's start, and the one whose words
// are the implementation's own.
const std::set<std::string> kFresh = {"viewport_before_drawing", "clip_planes_turned",
                                       "clip_planes_scaled", "words"};

std::string run(const std::string &command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> caseNames()
{
    return lines(run(kMesaAsker + " --list"));
}

// Each case's lines, as an asker printed them for `names` run in one process.
std::map<std::string, std::vector<std::string>> answers(const std::string &asker,
                                                       const std::vector<std::string> &names,
                                                       const std::string &errors = "/dev/null")
{
    std::string command = asker;
    for (const std::string &name : names)
        command += " " + name;
    std::map<std::string, std::vector<std::string>> byCase;
    std::vector<std::string> *current = nullptr;
    for (const std::string &line : lines(run(command + " 2>" + errors))) {
        if (line.rfind("== ", 0) == 0)
            current = &byCase[line.substr(3)];
        else if (current)
            current->push_back(line);
    }
    return byCase;
}

// Both askers' answers to every case not run fresh, asked once for all of them.
struct Answers {
    std::map<std::string, std::vector<std::string>> mesa, layer;
};

const Answers &shared()
{
    static const Answers both = [] {
        std::vector<std::string> names;
        for (const std::string &name : caseNames())
            if (!kFresh.count(name)) names.push_back(name);
        return Answers{answers(kMesaAsker, names), answers(kLayerAsker, names)};
    }();
    return both;
}

class LayerQuery : public ::testing::TestWithParam<std::string> {};

TEST_P(LayerQuery, AnswersAsMesaDoes)
{
    const std::string &name = GetParam();
    const auto mesaAll = kFresh.count(name) ? answers(kMesaAsker, {name}) : shared().mesa;
    const auto layerAll = kFresh.count(name) ? answers(kLayerAsker, {name}) : shared().layer;
    ASSERT_TRUE(mesaAll.count(name)) << "Mesa's asker printed nothing for " << name;
    ASSERT_TRUE(layerAll.count(name)) << "the layer's asker printed nothing for " << name
                                      << ": did it end early?";
    const std::vector<std::string> &mesa = mesaAll.at(name), &layer = layerAll.at(name);
    ASSERT_GT(mesa.size(), 1u) << "the case asks nothing";
    for (std::size_t i = 0; i < std::max(mesa.size(), layer.size()); ++i) {
        const std::string m = i < mesa.size() ? mesa[i] : "(nothing)";
        const std::string l = i < layer.size() ? layer[i] : "(nothing)";
        EXPECT_EQ(l, m) << "line " << i + 1 << " of " << name << ": the layer, then Mesa";
    }
}

std::vector<std::string> comparedCases()
{
    std::vector<std::string> names;
    for (const std::string &name : caseNames())
        if (name != "words") names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Table, LayerQuery, ::testing::ValuesIn(comparedCases()),
                         [](const ::testing::TestParamInfo<std::string> &param) { return param.param; });

// The table holds cases at all: an asker that lists none would pass every comparison above.
TEST(LayerQueryTable, HasItsCases)
{
    EXPECT_GE(caseNames().size(), 10u);
}

// The layer says what it is: OpenGL 1.1, with no extensions.
TEST(LayerQueryWords, VersionOneOneWithoutExtensions)
{
    const auto words = answers(kLayerAsker, {"words"});
    ASSERT_TRUE(words.count("words"));
    const std::vector<std::string> &w = words.at("words");
    ASSERT_EQ(w.size(), 5u);
    EXPECT_NE(w[1].find("0x1f00: \""), std::string::npos) << w[1];
    EXPECT_EQ(w[3].rfind("  0x1f02: \"1.1 ", 0), 0u) << w[3];
    EXPECT_EQ(w[4], "  0x1f03: \"\"");
}

// ---- Every entry point of OpenGL 1.0 and 1.1 ----

// The commands that the registry's features GL_VERSION_1_0 and GL_VERSION_1_1 require.
std::vector<std::string> registryCommands()
{
    std::ifstream in(GL_REGISTRY);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::vector<std::string> commands;
    for (const char *feature : {"GL_VERSION_1_0", "GL_VERSION_1_1"}) {
        const std::size_t start =
            xml.find(std::string("<feature api=\"gl\" name=\"") + feature + "\"");
        if (start == std::string::npos) continue;
        const std::size_t end = xml.find("</feature>", start);
        for (std::size_t at = xml.find("<command name=\"", start); at < end;
             at = xml.find("<command name=\"", at + 1)) {
            const std::size_t from = at + std::string("<command name=\"").size();
            commands.push_back(xml.substr(from, xml.find('"', from) - from));
        }
    }
    return commands;
}

TEST(LayerEntryPoints, EveryOpenGL11CommandIsTheLayersOwn)
{
    if (!std::ifstream(GL_REGISTRY))
        GTEST_SKIP() << GL_REGISTRY " is not there: Debian's khronos-api brings it";
    const std::vector<std::string> commands = registryCommands();
    ASSERT_EQ(commands.size(), 336u) << "the registry's OpenGL 1.0 and 1.1, read from " GL_REGISTRY;
    std::set<std::string> defined;
    for (const std::string &line : lines(run("nm -g --defined-only " LAYER_LIBRARY))) {
        std::istringstream words(line);
        std::string address, kind, name;
        if (words >> address >> kind >> name && kind == "T") defined.insert(name);
    }
    ASSERT_FALSE(defined.empty()) << "nm listed nothing in " LAYER_LIBRARY;
    for (const std::string &command : commands)
        EXPECT_TRUE(defined.count(command)) << command << " is not defined by the layer";
}

// ---- What it does not draw, said once ----

TEST(LayerNotDrawn, EachIsNamedOnceARunByTheCallThatFirstAsked)
{
    // Named by the process: the sanitizer tree runs the same test at the same time.
    const std::string errors =
        testing::TempDir() + "layer_queries_not_drawn-" + std::to_string(getpid()) + ".txt";
    answers(kLayerAsker, {"switches", "not_drawn_settings"}, errors);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(errors.c_str());
    const std::vector<std::string> said = lines(text.str());
    ASSERT_FALSE(said.empty()) << "the layer named nothing it does not draw";
    const std::set<std::string> once(said.begin(), said.end());
    EXPECT_EQ(once.size(), said.size()) << "a line said twice:\n" << text.str();
    for (const char *expected :
         {"gl11: glEnable: the stencil test is not drawn by this layer",
          "gl11: glEnable: texture coordinate generation is not drawn by this layer",
          "gl11: glEnable: an evaluator is not drawn by this layer",
          "gl11: glEnable: antialiasing is not drawn by this layer",
          "gl11: glEnable: the logic operation is not drawn by this layer",
          "gl11: glRenderMode: feedback is not drawn by this layer",
          "gl11: glIndexMask: colour index mode is not drawn by this layer"})
        EXPECT_TRUE(once.count(expected)) << "not said: " << expected << "\nsaid:\n" << text.str();
    for (const std::string &line : said)
        EXPECT_EQ(line.rfind("gl11: gl", 0), 0u) << "not a line of the layer's: " << line;
    // The stencil test was named by glEnable first; glStencilFunc's calls after it say nothing
    // more.
    EXPECT_EQ(text.str().find("glStencilFunc: the stencil test"), std::string::npos)
        << text.str();
}

// Valid calls of what the layer draws, or that change nothing visible, say nothing.
TEST(LayerNotDrawn, WhatTheLayerDrawsIsNotNamed)
{
    // Named by the process: the sanitizer tree runs the same test at the same time.
    const std::string errors =
        testing::TempDir() + "layer_queries_drawn-" + std::to_string(getpid()) + ".txt";
    answers(kLayerAsker, {"initial", "colors", "matrices", "lights", "materials", "pixel_store",
                          "read_pixels"},
            errors);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(errors.c_str());
    EXPECT_EQ(text.str(), "");
}

} // namespace

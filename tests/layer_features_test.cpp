// The web edition's OpenGL layer (web/gl/) against Mesa's own fixed function, feature by
// feature. The drawer tests/layer/features.cpp is built twice, over Mesa and over the layer;
// both run side by side on one display, drawing the same cases in turn, and each case
// compares their windows pixel for pixel. Both draw on the same software rasteriser, so
// whatever differs is the layer's: its lighting, its texture conversions, how it turns quads,
// wide lines and points into what WebGL draws.
//
// Starting a drawer costs far more than drawing a case, so the two drawers are started once
// for all the cases a run picks, and "n" moves both on to the next; this program therefore
// runs whole, in one process (tests/CMakeLists.txt). A case that shows how OpenGL starts out
// gets drawers of its own.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "layer_comparison.h"
#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;
using layer::Difference;

const std::string kMesaDrawer = MESA_DRAWER;
const std::string kLayerDrawer = LAYER_DRAWER;

// A texel coordinate that lands exactly on the boundary of two texels picks one of them by its
// last bit. Mesa works it out at each pixel with fused multiply-adds, which a WebGL 2 shader
// cannot write (GLSL ES 3.00 has no fma), so the layer may land one bit to the other side
// there: a row or a column of such pixels shows the next texel. In texture_filters that is one
// column of 48 pixels, where the 64-texel texture is drawn a pixel narrower than its size.
const char *const kTexelTie =
    "a texel coordinate exactly on a texel boundary, which Mesa's fused multiply-adds round to "
    "the other texel";

// GL_MODULATE multiplies the colour with the texel as the device converts its eight bits,
// which may lie a bit from Mesa's own conversion: one step off at most, and where blending
// over stripes takes both the colour and the alpha, now and then two.
const char *const kModulatedTexel =
    "GL_MODULATE's texel as the device converts it, a bit from Mesa's, which blending over "
    "stripes makes two steps on a few pixels";

// A corner that clipping by a program's plane makes lies where the plane's distances at the
// two ends say: Mesa works each vertex's distance out in its vertex shader, with fused
// products, the layer on the processor without, so that such a corner may lie a last bit
// apart, and a point or a line's end there a pixel over.
const char *const kMadeCorners =
    "a corner that a clip plane makes, from distances Mesa's vertex shader works out fused";

// A pixel's centre exactly on a clip plane (a plane at 45 degrees through pixel centres): Mesa
// clips the triangle there and its fill rule gives such a pixel to one side; the layer keeps
// what its blended distances say is not behind the plane, which can fall either way there.
const char *const kOnClipPlane =
    "pixel centres exactly on a clip plane, which Mesa's fill rule of the clipped triangle gives "
    "to one side";

// What `command` printed, line by line.
std::vector<std::string> linesOf(const std::string &command)
{
    std::vector<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return lines;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

// The version of OpenGL and of Mesa that the Mesa drawer draws with, as it names them
// ("4.5 (Compatibility Profile) Mesa 22.3.6"), from "Mesa" on.
const std::string &mesaVersion()
{
    static const std::string version = [] {
        const std::vector<std::string> said = linesOf(kMesaDrawer + " --version");
        const std::string words = said.empty() ? "" : said.front();
        const std::size_t at = words.find("Mesa ");
        return at == std::string::npos ? "an unknown Mesa (\"" + words + "\")" : words.substr(at);
    }();
    return version;
}

// Where Mesa 22.3 and later versions part (kMesa22Rules).
const char *const kWideLineRules =
    "where a line's ends and sides fall on pixel centres and their ties, and where clipping "
    "cuts it";

// In guard-band mode, where two edges of a polygon in line mode meet on a pixel beside the
// viewport and clipping cut nothing, Mesa draws one of them last that the layer, drawing the
// triangle's edges in their own order, draws first: that pixel takes the other's colour, a few
// steps apart along a smooth edge.
const char *const kGuardBandOutlineOrder =
    "which of two edges meeting on a pixel Mesa draws last in guard-band mode, where clipping "
    "cut nothing";

struct Feature {
    std::string name;
    // Drawn by the layer's lines (web/gl/lines.cpp and the line mode of polygons), which
    // reproduce Mesa's rules for covering pixels.
    bool lines = false;
    // How many pixels may differ, and why; none unless said.
    int allowed = 0;
    const char *why = "";
    // Drawn by drawers of its own, from OpenGL's initial state.
    bool fresh = false;
    // Drawn (fresh) in windows with no depth buffer, where Mesa's llvmpipe clips in its
    // guard-band mode.
    bool noDepth = false;
};

void PrintTo(const Feature &feature, std::ostream *out)
{
    *out << feature.name;
}

Feature plain(const char *name)
{
    return {name};
}

Feature withLines(const char *name)
{
    return {name, true};
}

Feature withLinesWithoutDepth(const char *name)
{
    return {name, true, 0, "", true, true};
}

const std::vector<Feature> kFeatures = {
    // Lighting.
    plain("global_ambient"),
    {"light_defaults", false, 0, "", true},
    plain("light_ambient"),
    plain("light_diffuse"),
    plain("light_specular"),
    plain("light_positional_placed"),
    plain("light_directional_placed"),
    plain("spot"),
    plain("attenuation"),
    plain("local_viewer"),
    plain("two_sided"),
    plain("color_material_modes"),
    plain("color_material_state"),
    plain("emission_alpha"),
    plain("shininess"),
    plain("normalize"),
    plain("eight_lights"),
    // Shading and primitives; faces.
    plain("smooth_primitives"),
    plain("flat_primitives"),
    plain("flat_lit"),
    plain("quad_diagonal"),
    plain("attribute_forms"),
    plain("polygon_mode_point"),
    withLines("polygon_mode_line"),
    withLines("polygon_mode_back_line"),
    plain("cull_face"),
    withLines("edge_flags_line"),
    plain("edge_flags_point"),
    // Lines and points.
    withLines("lines_thin"),
    withLines("lines_wide"),
    withLines("lines_fractional"),
    withLines("lines_clipped"),
    withLines("line_shading"),
    plain("point_sizes"),
    plain("points_viewport_edge"),
    // Line set-up, clipping, triangle set-up and the window's edges, case by case of Mesa's
    // rules.
    withLines("line_ends_subpixel"),
    withLines("line_ends_wide_thin"),
    withLines("line_ends_wide_thick"),
    withLines("line_angles"),
    withLines("line_ends_negative"),
    withLines("line_ends_near_ties"),
    withLines("line_ends_on_boundaries"),
    withLines("lines_textured"),
    withLines("clip_planes"),
    withLinesWithoutDepth("clip_planes_guard_band"),
    withLines("lines_clip_edges"),
    withLinesWithoutDepth("lines_clip_edges_guard_band"),
    withLines("lines_given_placement"),
    withLines("lines_clipped_placement"),
    withLinesWithoutDepth("lines_clipped_placement_guard_band"),
    plain("points_window_edges"),
    plain("triangle_planes"),
    withLines("degenerate_primitives"),
    plain("degenerate_batch"),
    // Textures.
    plain("texture_formats_byte"),
    plain("texture_formats_float"),
    plain("texture_unpack"),
    {"texture_filters", false, 64, kTexelTie},
    plain("texture_wrap"),
    plain("texture_incomplete"),
    plain("texture_matrix"),
    plain("texture_subimage"),
    // Per-fragment operations.
    plain("blend_factor_pairs"),
    withLines("polygon_mode_pairs"),
    plain("color_masks"),
    plain("color_forms"),
    plain("coordinate_forms"),
    plain("rects"),
    plain("rotations"),
    plain("odd_projections"),
    plain("stacks_to_their_depth"),
    plain("integer_lighting"),
    plain("color_material_after_material"),
    plain("texture_mipmap_filters"),
    plain("twisted_quads"),
    withLines("twisted_quads_lines"),
    plain("blend_functions"),
    plain("depth_functions"),
    plain("depth_mask_range"),
    plain("scissor"),
    plain("clear"),
    // Matrices, GLU and GLUT's sphere.
    plain("matrix_stack"),
    plain("perspective_lookat"),
    plain("cylinder_normals"),
    plain("cylinder_orientation"),
    plain("cylinder_texture"),
    plain("cones"),
    plain("spheres"),
    // State changed between the primitives of one batch, and drawing straight after a pop.
    plain("between_blend_functions"),
    plain("between_depth_functions"),
    plain("between_masks"),
    plain("between_textures"),
    withLines("between_line_widths"),
    plain("between_point_sizes"),
    withLines("between_polygon_modes"),
    plain("between_faces"),
    plain("between_shade_models"),
    plain("between_light_settings"),
    plain("between_materials"),
    plain("between_lighting_switches"),
    withLines("after_pop_matrix"),
    plain("cylinder_counts"),
    plain("cylinder_flat_inside"),
    withLines("cylinder_line"),
    withLines("cylinder_silhouette"),
    plain("cylinder_point"),
    withLines("cylinder_styles_flat"),
    withLines("cylinder_degenerate"),
    plain("sphere_counts"),
    plain("sphere_leaves_state"),
    plain("perspectives"),
    plain("look_ats"),
    plain("ortho_2d"),
    plain("disks_fill"),
    withLines("disks_line"),
    withLines("disks_silhouette"),
    plain("disks_point"),
    plain("glu_spheres_fill"),
    withLines("glu_spheres_line"),
    plain("glu_spheres_point"),
    // Vertex arrays.
    plain("array_vertex_types"),
    plain("array_color_types"),
    plain("array_normal_types"),
    plain("array_texcoord_types"),
    withLines("array_interleaved"),
    withLines("array_elements_modes"),
    withLines("array_current_values"),
    plain("array_disabled"),
    plain("array_errors"),
    // The same geometry two frames running, a value changed between them: the layer must not
    // draw last frame's result again (web/gl/cache.cpp).
    withLines("frames_vertices"),
    plain("frames_lights"),
    plain("frames_materials"),
    plain("frames_lighting_switches"),
    plain("frames_matrices"),
    withLines("frames_viewport"),
    withLines("frames_raster_settings"),
    plain("frames_texture"),
    withLines("frames_earlier_pair"),
    withLines("frames_fog"),
    withLines("frames_clip_planes"),
    withLines("frames_alpha_test"),
    withLines("frames_texture_environment"),
    withLines("frames_line_stipple"),
    withLines("frames_display_lists"),
    withLines("frames_polygon_offset"),
    // The texture environment and the alpha test.
    plain("texture_environments"),
    withLines("texture_environments_lines_points"),
    {"between_texture_environments", false, 8, kModulatedTexel},
    plain("alpha_test_functions"),
    withLines("alpha_test_lines_points"),
    plain("between_alpha_tests"),
    // Rectangles and polygon offset.
    withLines("rectangles"),
    withLines("polygon_offset_fill"),
    withLines("polygon_offset_lines_points"),
    plain("between_polygon_offsets"),
    // The attribute stacks.
    withLines("attribute_stack"),
    plain("client_attribute_stack"),
    withLines("between_attribute_pops"),
    // Display lists.
    withLines("display_lists"),
    plain("display_lists_memory"),
    plain("between_display_lists"),
    // Fog.
    withLines("fog_modes"),
    plain("fog_coordinate"),
    plain("between_fogs"),
    // The program's clip planes.
    {"user_clip_planes", true, 16, kMadeCorners},
    {"between_clip_planes", false, 64, kOnClipPlane},
    withLines("polygon_modes_clipped"),
    {"polygon_modes_clipped_guard_band", true, 8, kGuardBandOutlineOrder, true, true},
    // Line stipple.
    withLines("line_stipple"),
    withLines("line_stipple_depth"),
    withLines("between_line_stipples"),
    // Polygon stipple.
    withLines("polygon_stipple"),
    plain("between_polygon_stipples"),
};

// Cases whose rules are those of Mesa 22.3 (Debian 12's), which the layer follows, where later
// versions of Mesa draw otherwise; over another version of Mesa they are skipped, saying so.
const std::map<std::string, const char *> kMesa22Rules = {
    {"line_ends_wide_thin", kWideLineRules},
    {"line_ends_wide_thick", kWideLineRules},
    {"line_angles", kWideLineRules},
    {"line_ends_near_ties", kWideLineRules},
    {"line_ends_on_boundaries", kWideLineRules},
    {"lines_textured", kWideLineRules},
    {"clip_planes_guard_band", kWideLineRules},
    {"lines_given_placement", kWideLineRules},
    {"lines_clipped_placement", kWideLineRules},
    {"lines_clipped_placement_guard_band", kWideLineRules},
    {"line_stipple", "where its pattern's counter steps along a wide or slanting line"},
    {"color_material_after_material",
     "what colour material switched on after glMaterial leaves in the material"},
};

std::string featureName(const ::testing::TestParamInfo<Feature> &info)
{
    return info.param.name;
}

// The cases this run picks, in the order they run, but for those drawn fresh.
std::vector<std::string> pickedCases()
{
    std::vector<std::string> picked;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(j);
            if (!test.should_run() || !test.value_param()) continue;
            const auto found = std::find_if(kFeatures.begin(), kFeatures.end(),
                                            [&](auto &f) { return f.name == test.value_param(); });
            if (found != kFeatures.end() && !found->fresh) picked.push_back(found->name);
        }
    }
    return picked;
}

// Both drawers, showing the cases of `names` in turn.
class Drawers {
  public:
    // `below` places the windows under where the shared drawers' windows are, so that
    // drawers of a case's own cover none of theirs.
    // `depth` false gives both windows no depth buffer.
    explicit Drawers(std::vector<std::string> names, bool below = false, bool depth = true)
        : names_(std::move(names)), mesa_(kMesaDrawer, arguments(0, below, depth)),
          layer_(kLayerDrawer, arguments(300, below, depth))
    {
    }

    // Moves both on to the case `name` and takes their pictures once each holds its picture.
    ::testing::AssertionResult show(const std::string &name, xt::Image &mesa, xt::Image &layer)
    {
        const auto found = std::find(names_.begin() + long(at_), names_.end(), name);
        if (found == names_.end())
            return ::testing::AssertionFailure()
                   << "the drawers are past the case " << name << " or never had it";
        const std::size_t to = std::size_t(found - names_.begin());
        // Several "n" at once draw only the last case they lead to.
        if (to > at_) {
            mesa_.type(std::string(to - at_, 'n'), 0ms);
            layer_.type(std::string(to - at_, 'n'), 0ms);
        }
        at_ = to;
        for (auto *app : {&mesa_, &layer_}) {
            const std::string title = name + (app == &mesa_ ? " - Mesa" : " - layer");
            if (!app->waitForWindow(title))
                return ::testing::AssertionFailure()
                       << "no window titled \"" << title << "\": " << app->output();
        }
        mesa = xt::steadyPicture([&] { return mesa_.grab(); });
        layer = xt::steadyPicture([&] { return layer_.grab(); });
        if (!mesa.width || !layer.width)
            return ::testing::AssertionFailure()
                   << "a drawer's window never showed one frame twice";
        if (!layer_.output().empty())
            return ::testing::AssertionFailure() << "the layer said: " << layer_.output();
        return ::testing::AssertionSuccess();
    }

  private:
    std::vector<std::string> arguments(int left, bool below, bool depth) const
    {
        std::vector<std::string> args = names_;
        if (!depth) args.insert(args.begin(), "--no-depth");
        if (below) {
            const std::string geometry = "256x256+" + std::to_string(left) + "+300";
            args.insert(args.begin(), {"-geometry", geometry});
        }
        return args;
    }

    std::vector<std::string> names_;
    std::size_t at_ = 0;
    xt::XApp mesa_, layer_;
};

class LayerFeature : public ::testing::TestWithParam<Feature> {
  protected:
    // The drawers that every case not drawn fresh shares, started for the first of them.
    static Drawers &shared()
    {
        if (!shared_) shared_ = std::make_unique<Drawers>(pickedCases());
        return *shared_;
    }
    static void TearDownTestSuite() { shared_.reset(); }

  private:
    static std::unique_ptr<Drawers> shared_;
};

std::unique_ptr<Drawers> LayerFeature::shared_;

TEST_P(LayerFeature, DrawsAsMesaDoes)
{
    const Feature &feature = GetParam();
    std::unique_ptr<Drawers> own;
    if (feature.fresh)
        own = std::make_unique<Drawers>(std::vector<std::string>{feature.name}, true,
                                        !feature.noDepth);
    Drawers &drawers = own ? *own : shared();
    xt::Image expected, observed;
    ASSERT_TRUE(drawers.show(feature.name, expected, observed));

    const Difference d = layer::differenceOf(observed, expected);
    std::printf("%-26s %s\n", (feature.name + ":").c_str(), layer::describe(d, expected).c_str());
    const auto rule = kMesa22Rules.find(feature.name);
    if (rule != kMesa22Rules.end() && mesaVersion().rfind("Mesa 22.3", 0) != 0)
        GTEST_SKIP() << "drawn as Mesa 22.3 draws it, " << rule->second << "; " << mesaVersion()
                     << " draws it otherwise";
    const auto result =
        xt::matchesReference(observed, expected, feature.allowed, {}, layer::kTolerance);
    if (!result) xt::saveForInspection(expected, "mesa");
    EXPECT_TRUE(result) << layer::describe(d, expected)
                        << (feature.lines ? "; drawn with the layer's lines (web/gl/lines.cpp)" : "")
                        << (*feature.why ? std::string("; may differ by ") + feature.why : "");
}

INSTANTIATE_TEST_SUITE_P(Table, LayerFeature, ::testing::ValuesIn(kFeatures), featureName);

// The table holds every case that the drawer knows, and only those.
TEST(LayerFeatureTable, NamesEveryCaseOfTheDrawer)
{
    std::vector<std::string> listed;
    for (const Feature &f : kFeatures)
        listed.push_back(f.name);
    EXPECT_EQ(linesOf(kMesaDrawer + " --list"), listed);
}

// The layer's drawer takes every OpenGL, GLU and GLUT-shape call from the layer: a call the
// layer lacked would go to the driver behind its back, and the comparison would judge Mesa
// against itself there.
TEST(LayerFeatureTable, TheLayerDrawerCallsNoOpenGLButTheLayers)
{
    const std::vector<std::string> symbols = linesOf("nm -D --undefined-only " + kLayerDrawer);
    ASSERT_FALSE(symbols.empty()) << "nm listed nothing for " << kLayerDrawer;
    for (std::string name : symbols) {
        name = name.substr(name.find_last_of(' ') + 1);
        const bool gl = name.size() > 2 && name.rfind("gl", 0) == 0 &&
                        std::isupper(static_cast<unsigned char>(name[2])) &&
                        name.rfind("glX", 0) != 0;
        const bool glu = name.rfind("glu", 0) == 0 && name.rfind("glut", 0) != 0;
        EXPECT_FALSE(gl || glu || name == "glutSolidSphere")
            << name << " comes from the driver's libraries, not from the layer";
    }
}

} // namespace

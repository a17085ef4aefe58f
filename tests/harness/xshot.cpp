// xshot: pictures of one of our programs' windows, for scripts/run and scripts/docs.
//
//   xshot --program PATH [--cwd DIR] [--title T] [--keys CHARS]... [--still MS]
//         [--until RECTS]... [--record CHARS]... [--wait SECONDS] OUT
//
// Starts the program in DIR, waits for its window (titled T, or any window of the program),
// types each --keys group in turn and saves a picture of the window, then ends the program.
//
// Which picture, and when:
// - By default, the one the program settles on after the keys: before each group it must have
//   settled (every key handled, no timer pending, two more swaps), after it the picture must
//   have changed and the program settled again. That holds whatever the machine's load, so the
//   same keys give the same picture run after run. OUT is a PNG file. (--still MS is for a
//   program the capture cannot reach: the picture must then hold still for MS milliseconds.)
// - --until RECTS: the first picture in which each rectangle "X,Y,W,H:RRGGBB" (X's positions,
//   several joined by ";") is all of one colour, for a window that never holds still (the
//   court's ball). Given several times, one picture for each, saved as OUT-00.png, OUT-01.png
//   and so on, in the order given. The program hands over every picture it swaps (the
//   harness's frame capture), so none is missed, however briefly it stands.
// - --record CHARS: an animation. OUT-00.png is the still picture after the --keys groups;
//   then each --record group is typed in turn, and every new picture the program swaps is saved
//   as the next OUT-NN.png, until it has settled again (every key handled, no timer pending).
//   A picture seen before is not saved twice. Each saved file is printed on its own line with
//   "still" (a picture the program settled on) or "moving" after it.
// - --wait SECONDS: the plain way of scripts/run: wait SECONDS, type every group, wait
//   SECONDS again and save whatever the window shows. OUT is a PNG file.
//
// Exit status 0 when every picture was saved, 1 otherwise, 2 for a bad command line.
#include "probe.h"
#include "xapp.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

int usage()
{
    std::cerr << "usage: xshot --program PATH [--cwd DIR] [--title T] [--keys CHARS]..."
                 " [--still MS] [--until X,Y,W,H:RRGGBB[;...]]... [--record CHARS]..."
                 " [--wait SECONDS] OUT\n";
    return 2;
}

struct Area {
    xt::Rect rect;
    xt::Rgb colour;
};

// "X,Y,W,H:RRGGBB;X,Y,W,H:RRGGBB"; empty when it does not parse.
std::vector<Area> parseAreas(const std::string &text)
{
    std::vector<Area> areas;
    std::stringstream all(text);
    std::string one;
    while (std::getline(all, one, ';')) {
        Area area{};
        unsigned colour = 0;
        char comma1, comma2, comma3, colon;
        std::stringstream in(one);
        in >> area.rect.x >> comma1 >> area.rect.y >> comma2 >> area.rect.width >> comma3 >>
            area.rect.height >> colon >> std::hex >> colour;
        if (!in || comma1 != ',' || comma2 != ',' || comma3 != ',' || colon != ':') return {};
        area.colour = {int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255)};
        areas.push_back(area);
    }
    return areas;
}

bool meets(const xt::Image &image, const std::vector<Area> &areas)
{
    for (const Area &area : areas)
        for (int y = area.rect.y; y < area.rect.y + area.rect.height; ++y)
            for (int x = area.rect.x; x < area.rect.x + area.rect.width; ++x) {
                if (!xt::near(image.at(x, y), area.colour)) return false;
            }
    return true;
}

std::string numbered(const std::string &prefix, std::size_t index)
{
    std::ostringstream name;
    name << prefix << '-' << std::setw(2) << std::setfill('0') << index << ".png";
    return name.str();
}

bool save(const xt::Image &image, const std::string &path)
{
    if (image.width > 0 && image.savePng(path)) return true;
    std::cerr << "xshot: could not save the window as " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::string program, cwd = ".", title, out;
    std::vector<std::string> keys, record;
    std::vector<std::vector<Area>> until;
    double waitSeconds = -1;
    long stillMs = 400;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--program" && hasValue)
            program = argv[++i];
        else if (arg == "--cwd" && hasValue)
            cwd = argv[++i];
        else if (arg == "--title" && hasValue)
            title = argv[++i];
        else if (arg == "--keys" && hasValue)
            keys.push_back(argv[++i]);
        else if (arg == "--record" && hasValue)
            record.push_back(argv[++i]);
        else if (arg == "--until" && hasValue) {
            until.push_back(parseAreas(argv[++i]));
            if (until.back().empty()) return usage();
        } else if (arg == "--still" && hasValue)
            stillMs = std::atol(argv[++i]);
        else if (arg == "--wait" && hasValue)
            waitSeconds = std::atof(argv[++i]);
        else if (arg.rfind("--", 0) != 0 && out.empty())
            out = arg;
        else
            return usage();
    }
    if (program.empty() || out.empty() || stillMs <= 0) return usage();
    if (waitSeconds >= 0 && (!until.empty() || !record.empty())) return usage();
    if (!until.empty() && !record.empty()) return usage();

    xt::XApp app(program, {}, cwd, xt::Capture::frames);
    if (!app.waitForWindow(title)) {
        std::cerr << "xshot: no window" << (title.empty() ? "" : " \"" + title + "\"") << " from "
                  << program << "\n"
                  << app.output();
        return 1;
    }

    if (waitSeconds >= 0) {
        const auto pause = std::chrono::milliseconds(static_cast<long>(waitSeconds * 1000));
        std::this_thread::sleep_for(pause);
        for (const std::string &group : keys)
            app.type(group);
        if (!keys.empty()) std::this_thread::sleep_for(pause);
        return save(app.grab(), out) ? 0 : 1;
    }

    const xt::Grab grab = [&] { return app.grab(); };
    const xt::Millis still(stillMs);
    auto fail = [&](const std::string &why) {
        std::cerr << "xshot: " << why << "\n" << app.output();
        return 1;
    };

    // A window that never holds still (one read --until) is taken as it comes when no key is
    // typed.
    xt::Image picture;
    if (until.empty() || !keys.empty()) {
        std::string why;
        picture = xt::stillAfterKeys(app, keys, grab, why, still);
        if (picture.width == 0) return fail(why);
    }

    if (!until.empty()) {
        std::vector<xt::Image> found(until.size());
        std::size_t missing = until.size();
        app.follow();
        xt::Frame frame;
        while (missing) {
            const ::testing::AssertionResult next = app.nextFrame(frame, 60s);
            if (!next)
                return fail(std::to_string(missing) +
                            " of the --until pictures never came: " + next.message());
            for (std::size_t i = 0; i < until.size(); ++i)
                if (found[i].width == 0 && meets(frame.image, until[i])) {
                    found[i] = frame.image;
                    --missing;
                }
        }
        if (until.size() == 1) return save(found[0], out) ? 0 : 1;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (!save(found[i], numbered(out, i))) return 1;
        return 0;
    }

    if (record.empty()) return save(picture, out) ? 0 : 1;

    std::vector<xt::Image> frames{picture};
    std::vector<bool> stillFrames{true};
    for (const std::string &group : record) {
        app.follow();
        std::vector<xt::Frame> swapped;
        const std::uint64_t handled = app.counters().keys + group.size();
        app.type(group);
        const ::testing::AssertionResult settled = app.framesUntilSettled(swapped, handled, 30s);
        if (!settled)
            return fail("the program never settled after \"" + group + "\": " + settled.message());
        for (const xt::Frame &shown : swapped) {
            bool seen = false;
            for (const xt::Image &frame : frames)
                seen = seen || frame.rgb == shown.image.rgb;
            if (!seen) {
                frames.push_back(shown.image);
                stillFrames.push_back(false);
            }
        }
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i].rgb == swapped.back().image.rgb) stillFrames[i] = true;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!save(frames[i], numbered(out, i))) return 1;
        std::cout << numbered(out, i) << (stillFrames[i] ? " still" : " moving") << "\n";
    }
    return 0;
}

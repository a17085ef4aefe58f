// xshot: a screenshot of one of our programs' windows, for scripts/run and the README.
//
//   xshot --program PATH [--cwd DIR] [--title T] [--keys CHARS] [--wait SECONDS] OUT.png
//
// Starts the program in DIR, waits for its window (titled T, or any window of the program),
// waits SECONDS, types CHARS, waits SECONDS again, saves the window as OUT.png and ends the
// program. Exit status 0 when the picture was saved, 1 otherwise, 2 for a bad command line.
#include "xapp.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

int usage()
{
    std::cerr << "usage: xshot --program PATH [--cwd DIR] [--title T] [--keys CHARS]"
                 " [--wait SECONDS] OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string program, cwd = ".", title, keys, out;
    double waitSeconds = 1;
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
            keys = argv[++i];
        else if (arg == "--wait" && hasValue)
            waitSeconds = std::atof(argv[++i]);
        else if (arg.rfind("--", 0) != 0 && out.empty())
            out = arg;
        else
            return usage();
    }
    if (program.empty() || out.empty()) return usage();
    const auto pause = std::chrono::milliseconds(static_cast<long>(waitSeconds * 1000));

    xt::XApp app(program, {}, cwd);
    if (!app.waitForWindow(title)) {
        std::cerr << "xshot: no window" << (title.empty() ? "" : " \"" + title + "\"") << " from "
                  << program << "\n"
                  << app.output();
        return 1;
    }
    std::this_thread::sleep_for(pause);
    if (!keys.empty()) {
        app.type(keys);
        std::this_thread::sleep_for(pause);
    }
    const xt::Image image = app.grab();
    if (image.width == 0 || !image.savePng(out)) {
        std::cerr << "xshot: could not save the window as " << out << "\n" << app.output();
        return 1;
    }
    return 0;
}

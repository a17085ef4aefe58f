// The three programs' frame loop, start-up and the court's pace, each beside its floor: a
// window of the same size, place and display mode that only clears and swaps (floor.cpp).
// Everything is measured from outside, in the X server named by $DISPLAY: the programs run as
// built, with the swap counter (swapcount.c) preloaded, and this runner reads its counters.
//
// Usage: program_bench BIN_DIR FLOOR_PROGRAM SWAP_COUNTER [SECONDS [RUNS]]
//   prints the three tables in Markdown on stdout;
//        program_bench --callgrind BIN_DIR SWAP_COUNTER OUT_FILE FRAMES
//   runs zantrel under callgrind with instrumentation switched on only for FRAMES frames after
//   it has warmed up, so that neither start-up nor the first frame's shader compiles count;
//   prints the number of frames measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "counters.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;

struct Subject {
    std::string program; // file name in the run folder
    std::string title;
    int width, height, x, y;
    unsigned mode;    // GLUT display mode bits
    std::string keys; // typed once the window is up, before counting
    std::string view; // what the keys show, for the table
};

// The window each program opens, as its main sets it up.
const Subject zantrelStart{
    "zantrel", "Movimento da Camera na Cena", 400, 400, 10, 10, 2 | 16, "", "start camera"};
const Subject zantrelForward{
    "zantrel", "Movimento da Camera na Cena", 400, 400, 10, 10, 2 | 16, "88", "two steps forward"};
const Subject quorvel{"quorvel", "OpenGL - Utilizando Luz", 640, 480, 40, 40, 2 | 16, "", "start"};
const Subject brixano{"brixano", "QUADRIVO", 600, 400, 100, 100, 2, "", "start"};

std::string binDir, floorProgram, swapCounter;
double seconds = 5;
int runs = 7;

std::uint64_t nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::uint64_t(t.tv_sec) * 1000000000u + std::uint64_t(t.tv_nsec);
}

// The counters file that the preloaded swap counter maps in each program started from here.
class Counters {
  public:
    Counters()
    {
        char name[] = "/tmp/bench-counters-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0 || ftruncate(fd, sizeof(bench_counters)) != 0) std::abort();
        path_ = name;
        void *mapped =
            mmap(nullptr, sizeof(bench_counters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped == MAP_FAILED) std::abort();
        shared_ = static_cast<volatile bench_counters *>(mapped);
        setenv("BENCH_COUNTERS", path_.c_str(), 1);
        setenv("LD_PRELOAD", swapCounter.c_str(), 1);
    }
    ~Counters() { unlink(path_.c_str()); }
    void reset() { std::memset(const_cast<bench_counters *>(shared_), 0, sizeof(bench_counters)); }
    bench_counters read() const
    {
        bench_counters copy;
        copy.first_swap_ns = shared_->first_swap_ns;
        copy.last_swap_ns = shared_->last_swap_ns;
        copy.swaps = shared_->swaps;
        copy.timer_bookings = shared_->timer_bookings;
        copy.main_allocations = shared_->main_allocations;
        return copy;
    }

  private:
    std::string path_;
    volatile bench_counters *shared_ = nullptr;
};

Counters *counters;

std::vector<std::string> floorArgs(const Subject &s)
{
    return {std::to_string(s.width), std::to_string(s.height), std::to_string(s.x),
            std::to_string(s.y),     std::to_string(s.mode),   s.title + " (floor)"};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Loop {
    double fps = 0;
    double allocationsPerFrame = 0;
};

// Frames a second at the buffer swap, over `seconds` after a second of warming up.
Loop frameLoop(const std::string &program, const std::vector<std::string> &args,
               const std::string &title, const std::string &keys)
{
    counters->reset();
    xt::XApp app(program, args, binDir);
    if (!app.waitForWindow(title, 60s)) {
        std::fprintf(stderr, "no window \"%s\"\n", title.c_str());
        std::exit(1);
    }
    if (!keys.empty()) app.type(keys);
    std::this_thread::sleep_for(1500ms);
    const bench_counters before = counters->read();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const bench_counters after = counters->read();
    Loop loop;
    const double frames = double(after.swaps - before.swaps);
    if (frames > 0) {
        loop.fps = frames * 1e9 / double(after.last_swap_ns - before.last_swap_ns);
        loop.allocationsPerFrame =
            double(after.main_allocations - before.main_allocations) / frames;
    }
    return loop;
}

// Milliseconds from just before the launch to the first swap's return.
double startUp(const std::string &program, const std::vector<std::string> &args)
{
    counters->reset();
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::uint64_t launched = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (chdir(binDir.c_str()) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::uint64_t firstSwap = 0;
    const std::uint64_t deadline = launched + 60'000'000'000ull;
    while ((firstSwap = counters->read().first_swap_ns) == 0 && nowNs() < deadline)
        std::this_thread::sleep_for(200us);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Let the server take the old window down before the next one comes.
    std::this_thread::sleep_for(300ms);
    if (firstSwap == 0) {
        std::fprintf(stderr, "%s drew no frame\n", program.c_str());
        std::exit(1);
    }
    return double(firstSwap - launched) / 1e6;
}

// Timer ticks a second: each tick books the next one, so bookings count ticks.
double pace(const std::string &program, const std::vector<std::string> &args,
            const std::string &title)
{
    counters->reset();
    xt::XApp app(program, args, binDir);
    if (!app.waitForWindow(title, 60s)) std::exit(1);
    std::this_thread::sleep_for(1s);
    const bench_counters before = counters->read();
    const std::uint64_t t0 = nowNs();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const bench_counters after = counters->read();
    const std::uint64_t t1 = nowNs();
    return double(after.timer_bookings - before.timer_bookings) * 1e9 / double(t1 - t0);
}

// zantrel under callgrind: instrumentation off until the scene has drawn a few frames, on for
// `frames` frames (all threads, the renderer's workers too), then the program quits with "q"
// and callgrind writes what it collected.
int callgrindFrames(const std::string &outFile, int frames)
{
    counters->reset();
    xt::XApp app("/usr/bin/valgrind",
                 {"--tool=callgrind", "--instr-atstart=no", "--compress-strings=no",
                  "--compress-pos=no", "--callgrind-out-file=" + outFile, binDir + "/zantrel"},
                 binDir);
    if (!app.waitForWindow(zantrelStart.title, 600s)) return -1;
    auto waitForSwaps = [](std::uint64_t count) {
        return xt::waitUntil([&] { return counters->read().swaps >= count; }, 600s);
    };
    const std::string control =
        "callgrind_control -i %s " + std::to_string(app.pid()) + " >/dev/null";
    char command[256];
    if (!waitForSwaps(5)) return -1;
    std::snprintf(command, sizeof command, control.c_str(), "on");
    if (std::system(command) != 0) return -1;
    const std::uint64_t first = counters->read().swaps;
    if (!waitForSwaps(first + std::uint64_t(frames))) return -1;
    std::snprintf(command, sizeof command, control.c_str(), "off");
    if (std::system(command) != 0) return -1;
    const std::uint64_t last = counters->read().swaps;
    app.type("q");
    if (!app.waitExit(120s)) return -1;
    return int(last - first);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--callgrind") == 0) {
        binDir = argv[2];
        swapCounter = argv[3];
        Counters shared;
        counters = &shared;
        const int frames = callgrindFrames(argv[4], std::atoi(argv[5]));
        if (frames < 0) return 1;
        std::printf("%d\n", frames);
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BIN_DIR FLOOR_PROGRAM SWAP_COUNTER [SECONDS [RUNS]]\n",
                     argv[0]);
        return 2;
    }
    binDir = argv[1];
    floorProgram = argv[2];
    swapCounter = argv[3];
    if (argc > 4) seconds = std::atof(argv[4]);
    if (argc > 5) runs = std::atoi(argv[5]);
    Counters shared;
    counters = &shared;

    // Frame loops: three rounds, program and floor one after the other, medians reported.
    std::printf(
        "### Frame loop (frames a second at the buffer swap, median of 3 rounds of %.0f s)\n\n",
        seconds);
    std::printf("| program | view | program fps | floor fps | program / floor | allocations a "
                "frame (program / floor) |\n");
    std::printf("|---|---|---:|---:|---:|---|\n");
    for (const Subject *s : {&zantrelStart, &zantrelForward, &quorvel, &brixano}) {
        std::vector<double> own, bare, ownAlloc, bareAlloc;
        for (int round = 0; round < 3; ++round) {
            Loop p = frameLoop(binDir + "/" + s->program, {}, s->title, s->keys);
            Loop f = frameLoop(floorProgram, floorArgs(*s), s->title + " (floor)", "");
            own.push_back(p.fps);
            bare.push_back(f.fps);
            ownAlloc.push_back(p.allocationsPerFrame);
            bareAlloc.push_back(f.allocationsPerFrame);
        }
        std::printf("| %s | %s | %.1f | %.1f | %.3f | %.2f / %.2f |\n", s->program.c_str(),
                    s->view.c_str(), median(own), median(bare), median(own) / median(bare),
                    median(ownAlloc), median(bareAlloc));
        std::fflush(stdout);
    }

    std::printf("\n### Start-up (launch to first frame on screen, median of %d runs, ms)\n\n",
                runs);
    std::printf(
        "| program | program ms | floor ms | program / floor | program runs (min to max) |\n");
    std::printf("|---|---:|---:|---:|---|\n");
    for (const Subject *s : {&zantrelStart, &quorvel, &brixano}) {
        std::vector<double> own, bare;
        for (int run = 0; run < runs; ++run) {
            own.push_back(startUp(binDir + "/" + s->program, {}));
            bare.push_back(startUp(floorProgram, floorArgs(*s)));
        }
        const auto [low, high] = std::minmax_element(own.begin(), own.end());
        std::printf("| %s | %.1f | %.1f | %.2f | %.1f to %.1f |\n", s->program.c_str(), median(own),
                    median(bare), median(own) / median(bare), *low, *high);
        std::fflush(stdout);
    }

    std::printf("\n### The court's pace (timer ticks a second, median of 3 rounds of %.0f s)\n\n",
                seconds);
    std::vector<double> own, bare;
    std::vector<std::string> tickingFloor = floorArgs(brixano);
    tickingFloor.push_back("10");
    for (int round = 0; round < 3; ++round) {
        own.push_back(pace(binDir + "/brixano", {}, brixano.title));
        bare.push_back(pace(floorProgram, tickingFloor, brixano.title + " (floor)"));
    }
    const auto [low, high] = std::minmax_element(own.begin(), own.end());
    std::printf("| program | ticks a second | rounds (min to max) | mean tick period | floor: the "
                "same timer, clear and swap only | program / nominal 100 |\n");
    std::printf("|---|---:|---|---:|---:|---:|\n");
    std::printf("| brixano | %.2f | %.2f to %.2f | %.2f ms | %.2f | %.3f |\n", median(own), *low,
                *high, 1000 / median(own), median(bare), median(own) / 100);
    return 0;
}

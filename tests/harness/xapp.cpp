// The X test harness on Xlib and XTest: see xapp.h for what each call promises.
#include "xapp.h"

#include "framecapture.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace xt {

namespace {

// Xlib's default error handler ends the process. A test that pokes a window whose program
// has just gone must fail as a test, not vanish: the calls here report such a failure
// through their results (no window, an empty image), so the error itself is dropped.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Paints the root window, and so every window that nothing has been drawn into yet, in
// kBackdrop.
void paintBackdrop(Display *connection)
{
    const int screen = DefaultScreen(connection);
    XColor colour{};
    colour.red = static_cast<unsigned short>(kBackdrop.r * 257);
    colour.green = static_cast<unsigned short>(kBackdrop.g * 257);
    colour.blue = static_cast<unsigned short>(kBackdrop.b * 257);
    if (!XAllocColor(connection, DefaultColormap(connection, screen), &colour)) return;
    XSetWindowBackground(connection, RootWindow(connection, screen), colour.pixel);
    XClearWindow(connection, RootWindow(connection, screen));
    XSync(connection, False);
}

// One connection for the whole test process, opened on first use.
Display *display()
{
    static Display *connection = [] {
        Display *opened = XOpenDisplay(nullptr);
        if (!opened) {
            std::fprintf(stderr, "xapp: cannot open X display \"%s\"\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::abort();
        }
        XSetErrorHandler(ignoreError);
        paintBackdrop(opened);
        // Creation of top-level windows is reported from now on; see createdAfter().
        XSelectInput(opened, DefaultRootWindow(opened), SubstructureNotifyMask);
        return opened;
    }();
    return connection;
}

// Window ids are recycled by the server, and freeglut does not set _NET_WM_PID, so the one
// sure sign that a window belongs to a program started at mark M is that its creation was
// reported after M. Each reported creation gets the next mark.
std::map<Window, unsigned long> creationMarks;
unsigned long lastMark = 0;

unsigned long readCreations()
{
    XSync(display(), False);
    while (XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
        if (event.type == CreateNotify) creationMarks[event.xcreatewindow.window] = ++lastMark;
    }
    return lastMark;
}

bool createdAfter(Window window, unsigned long mark)
{
    auto found = creationMarks.find(window);
    return found != creationMarks.end() && found->second > mark;
}

Atom atom(const char *name)
{
    return XInternAtom(display(), name, False);
}

std::optional<std::string> titleOf(Window window)
{
    XTextProperty name{};
    if (!XGetWMName(display(), window, &name) || !name.value) return std::nullopt;
    std::string title(reinterpret_cast<char *>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

bool viewable(Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Depth-first through the whole window tree; `match` decides.
Window findWindow(Window under, const std::function<bool(Window)> &match)
{
    if (match(under)) return under;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findWindow(children[i], match);
    if (children) XFree(children);
    return found;
}

// How a person types `c`: a key's keysym, and whether Ctrl is held. Printable ASCII
// characters are their own keysyms; Xlib turns Ctrl with '@' to '_' (and lower-case letters)
// into the control codes 0 to 31.
struct Keystroke {
    KeySym sym;
    bool control;
};

Keystroke keystrokeFor(char c)
{
    switch (c) {
    case '\x1b': return {XK_Escape, false};
    case '\r': return {XK_Return, false};
    case '\t': return {XK_Tab, false};
    case '\b': return {XK_BackSpace, false};
    case '\x7f': return {XK_Delete, false};
    default: break;
    }
    const auto code = static_cast<unsigned char>(c);
    if (code >= 1 && code <= 26) return {KeySym('a' + code - 1), true};
    if (code < 32) return {KeySym('@' + code), true};
    return {code, false};
}

// A window's pixels through memory shared with the X server: a read costs well under a
// millisecond, where XGetImage sends the whole window over the socket (about 13 ms for
// 640 x 480). The tests poll windows often, so this is where much of their time would go.
class SharedImage {
  public:
    ~SharedImage() { release(); }

    // The pixels of `window` (width x height, of `visual` and `depth`), or null when the
    // server shares no memory with us; XGetImage serves then.
    XImage *read(Window window, Visual *visual, int depth, int width, int height)
    {
        if (!XShmQueryExtension(display())) return nullptr;
        if (!image_ || image_->width != width || image_->height != height ||
            image_->depth != depth) {
            release();
            if (!attach(visual, depth, width, height)) return nullptr;
        }
        return XShmGetImage(display(), window, image_, 0, 0, AllPlanes) ? image_ : nullptr;
    }

  private:
    bool attach(Visual *visual, int depth, int width, int height)
    {
        image_ = XShmCreateImage(display(), visual, unsigned(depth), ZPixmap, nullptr, &segment_,
                                 unsigned(width), unsigned(height));
        if (!image_) return false;
        segment_.shmid =
            shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * height, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return release(), false;
        segment_.shmaddr = image_->data = static_cast<char *>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        const bool attached = image_->data != reinterpret_cast<char *>(-1) &&
                              XShmAttach(display(), &segment_) && (XSync(display(), False), true);
        // Marked for removal at once: it goes when the last of us and the server lets go.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!attached) return release(), false;
        attachedToServer_ = true;
        return true;
    }

    void release()
    {
        if (!image_) return;
        if (attachedToServer_) XShmDetach(display(), &segment_);
        if (image_->data && image_->data != reinterpret_cast<char *>(-1)) shmdt(image_->data);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        attachedToServer_ = false;
    }

    XImage *image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attachedToServer_ = false;
};

void sendKey(KeyCode code, bool press)
{
    XTestFakeKeyEvent(display(), code, press ? True : False, CurrentTime);
}

} // namespace

Rgb Image::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const std::uint8_t *p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return {p[0], p[1], p[2]};
}

bool Image::savePng(const std::string &path) const
{
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

namespace {

// Room for 16 pictures of up to 1024 x 768: a test that falls behind by more holds the program.
constexpr std::uint32_t kCaptureSlots = 16;
constexpr std::uint64_t kCaptureSlotBytes = sizeof(framecapture_frame) + 1024 * 768 * 3;

} // namespace

XApp::XApp(const std::string &program, const std::vector<std::string> &args,
           const std::string &workdir, Capture capture)
    : program_(program)
{
    startedAt_ = readCreations(); // also fails here, loudly, when there is no X server
    outputFd_ = memfd_create("xapp-output", 0);

    // The program's environment: ours, and with Capture::frames the capture preloaded after
    // whatever is preloaded already, with the file it shares with us.
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable)
        if (capture == Capture::none || (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 &&
                                         std::strncmp(*variable, "FRAMECAPTURE_FD=", 16) != 0))
            environment.push_back(*variable);
    int captureFd = -1;
    if (capture == Capture::frames) {
        sharedBytes_ = sizeof(framecapture_shared) + kCaptureSlots * kCaptureSlotBytes;
        captureFd = memfd_create("xapp-frames", 0);
        void *mapped = MAP_FAILED;
        if (captureFd >= 0 && ftruncate(captureFd, off_t(sharedBytes_)) == 0)
            mapped = mmap(nullptr, sharedBytes_, PROT_READ | PROT_WRITE, MAP_SHARED, captureFd, 0);
        if (mapped == MAP_FAILED) {
            ADD_FAILURE() << "no memory to share pictures with " << program;
        } else {
            shared_ = static_cast<framecapture_shared *>(mapped);
            shared_->magic = FRAMECAPTURE_MAGIC;
            shared_->slots = kCaptureSlots;
            shared_->slot_bytes = kCaptureSlotBytes;
            const char *preloaded = std::getenv("LD_PRELOAD");
            environment.push_back(std::string("LD_PRELOAD=") +
                                  (preloaded && *preloaded ? std::string(preloaded) + ":" : "") +
                                  FRAME_CAPTURE_LIBRARY);
            environment.push_back("FRAMECAPTURE_FD=" + std::to_string(captureFd));
        }
    }
    std::vector<char *> envp;
    for (auto &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // A relative program path means the caller's folder when it names a file there, and
    // the program's working folder otherwise.
    char *absolute = realpath(program.c_str(), nullptr);
    std::string resolved = absolute ? absolute : program;
    std::free(absolute);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // A process group of its own, so that the destructor can end it with all it started.
        setpgid(0, 0);
        // Killed when the test process ends, however it ends. The signal is tied to the thread
        // that forked, which is the test's own. A test process that ended before the call is
        // seen as a new parent.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
        if (outputFd_ >= 0) {
            dup2(outputFd_, STDOUT_FILENO);
            dup2(outputFd_, STDERR_FILENO);
        }
        if (chdir(workdir.c_str()) != 0) {
            std::perror(("xapp: chdir " + workdir).c_str());
            _exit(127);
        }
        execve(resolved.c_str(), argv.data(), envp.data());
        std::perror(("xapp: exec " + resolved).c_str());
        _exit(127);
    }
    if (pid_ > 0) setpgid(pid_, pid_);    // both sides set it: no race with the kill below
    if (captureFd >= 0) close(captureFd); // the program has its own; the mapping stays ours
}

XApp::~XApp()
{
    if (pid_ > 0) {
        // The program is not reaped before this point, not even once it has ended: its id, and
        // with it the group's, stays taken, so the kill cannot reach a stranger.
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // In the sanitizer build a program reports its faults in its output: whatever else the
    // test looked at, such a report fails it.
    const std::string text = output();
    if (sanitizerReport(text)) ADD_FAILURE() << "the program's sanitizer reported:\n" << text;
    if (outputFd_ >= 0) close(outputFd_);
    if (shared_) munmap(shared_, sharedBytes_);
}

namespace {

// Whether a whole row still shows what lies under a window nothing has been drawn into. A
// frame lands a band of rows at a time, so a frame caught half-copied has such rows too.
bool rowOfBackdrop(const Image &image)
{
    for (int y = 0; y < image.height; ++y) {
        int x = 0;
        while (x < image.width && image.at(x, y) == kBackdrop)
            ++x;
        if (x == image.width) return true;
    }
    return false;
}

std::string seconds(Millis duration)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", double(duration.count()) / 1000);
    return text;
}

} // namespace

::testing::AssertionResult XApp::waitForWindow(const std::string &title, Millis timeout)
{
    const std::string named = title.empty() ? "a window" : "the window \"" + title + "\"";
    auto ended = [&] {
        const std::optional<int> status = waitExit(0ms);
        return ::testing::AssertionFailure()
               << program_ << " ended with status " << status.value_or(-1) << " before " << named
               << (window_ ? " drew its first frame" : " appeared") << "; its output:\n"
               << output();
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto left = [&] {
        return std::max(Millis(0), std::chrono::duration_cast<Millis>(
                                       deadline - std::chrono::steady_clock::now()));
    };

    const Window root = DefaultRootWindow(display());
    auto ours = [&](Window w) {
        if (!createdAfter(w, startedAt_) || !viewable(w)) return false;
        auto name = titleOf(w);
        return name && (title.empty() || *name == title);
    };
    waitUntil(
        [&] {
            if (!running()) return true;
            readCreations();
            window_ = findWindow(root, ours);
            return window_ != 0;
        },
        left());
    if (!running()) return ended();
    if (!window_)
        return ::testing::AssertionFailure()
               << named << " of " << program_ << " did not appear within " << seconds(timeout);

    // GLUT draws the first frame when the server first exposes the window, a moment after it
    // becomes viewable; until then the window shows the backdrop.
    Image last;
    const bool drawn = waitUntil(
        [&] {
            if (!running()) return true;
            last = grab();
            return last.width > 0 && !rowOfBackdrop(last);
        },
        left());
    if (!running()) return ended();
    if (!drawn)
        return ::testing::AssertionFailure()
               << named << " of " << program_ << " appeared but drew no frame within "
               << seconds(timeout) << ": "
               << (last.width ? "rows of it still show the backdrop" : "it could not be read");
    return ::testing::AssertionSuccess();
}

Geometry XApp::geometry() const
{
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display(), window_, &attributes)) return {0, 0, 0, 0};
    XTranslateCoordinates(display(), window_, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void XApp::type(const std::string &chars, Millis gap)
{
    // No window manager runs, so nobody else gives the window the keyboard.
    XSetInputFocus(display(), window_, RevertToParent, CurrentTime);
    XSync(display(), False);
    const KeyCode shift = XKeysymToKeycode(display(), XK_Shift_L);
    const KeyCode control = XKeysymToKeycode(display(), XK_Control_L);
    for (char c : chars) {
        const Keystroke stroke = keystrokeFor(c);
        const KeyCode code = XKeysymToKeycode(display(), stroke.sym);
        if (!code) {
            ADD_FAILURE() << "no key types character " << int(static_cast<unsigned char>(c))
                          << " on this keyboard";
            continue;
        }
        const bool shifted = XkbKeycodeToKeysym(display(), code, 0, 0) != stroke.sym;
        if (stroke.control) sendKey(control, true);
        if (shifted) sendKey(shift, true);
        sendKey(code, true);
        sendKey(code, false);
        if (shifted) sendKey(shift, false);
        if (stroke.control) sendKey(control, false);
        if (gap > 0ms) {
            XFlush(display());
            std::this_thread::sleep_for(gap);
        }
    }
    XSync(display(), False);
}

Image XApp::grab() const
{
    Image image;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display(), window_, &attributes)) return image;
    static SharedImage shared;
    XImage *copied = nullptr; // XGetImage's copy, ours to destroy; the shared one is kept
    XImage *pixels = shared.read(window_, attributes.visual, attributes.depth, attributes.width,
                                 attributes.height);
    if (!pixels)
        pixels = copied = XGetImage(display(), window_, 0, 0, attributes.width, attributes.height,
                                    AllPlanes, ZPixmap);
    if (!pixels) return image;

    // Each channel's mask says where it sits in a pixel and how many bits it has.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return 0;
        while (!(mask & 1)) {
            mask >>= 1;
            pixel >>= 1;
        }
        return static_cast<int>((pixel & mask) * 255 / mask);
    };
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    const Visual *visual = attributes.visual;
    // The usual 24-bit visual, 8 bits a channel in 32-bit pixels, is read straight from the
    // bytes: a window's worth of XGetPixel calls takes long enough to slow down every wait
    // that polls the window.
    if (pixels->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
        visual->green_mask == 0xff00 && visual->blue_mask == 0xff) {
        const bool lsbFirst = pixels->byte_order == LSBFirst;
        const int r = lsbFirst ? 2 : 1, g = lsbFirst ? 1 : 2, b = lsbFirst ? 0 : 3;
        image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        std::uint8_t *out = image.rgb.data();
        for (int y = 0; y < image.height; ++y) {
            const auto *pixel = reinterpret_cast<const std::uint8_t *>(pixels->data) +
                                static_cast<std::size_t>(y) * pixels->bytes_per_line;
            for (int x = 0; x < image.width; ++x, pixel += 4, out += 3) {
                out[0] = pixel[r];
                out[1] = pixel[g];
                out[2] = pixel[b];
            }
        }
    } else {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const unsigned long pixel = XGetPixel(pixels, x, y);
                image.rgb.push_back(channel(pixel, visual->red_mask));
                image.rgb.push_back(channel(pixel, visual->green_mask));
                image.rgb.push_back(channel(pixel, visual->blue_mask));
            }
    }
    if (copied) XDestroyImage(copied);
    return image;
}

namespace {

std::uint64_t loadShared(const std::uint64_t &counter)
{
    return __atomic_load_n(&counter, __ATOMIC_ACQUIRE);
}

} // namespace

Counters XApp::counters() const
{
    if (!shared_) return {};
    return {loadShared(shared_->swaps), loadShared(shared_->ticks),
            loadShared(shared_->timers_pending), loadShared(shared_->keys)};
}

void XApp::follow()
{
    if (!shared_) return;
    // A new following: pictures still in the ring from the last one are skipped as they come.
    following_ = ++followings_;
    handedOver_ = 0;
    lostBefore_ = loadShared(shared_->lost);
    __atomic_store_n(&shared_->follow, following_, __ATOMIC_RELEASE);
}

void XApp::stopFollowing()
{
    if (!shared_) return;
    following_ = 0;
    __atomic_store_n(&shared_->follow, std::uint64_t(0), __ATOMIC_RELEASE);
}

bool XApp::takeFrame(Frame &frame, std::string &fault)
{
    for (;;) {
        const std::uint64_t taken = shared_->taken;
        if (loadShared(shared_->written) <= taken) return false;
        const auto *slot = reinterpret_cast<const std::uint8_t *>(shared_ + 1) +
                           (taken % shared_->slots) * shared_->slot_bytes;
        framecapture_frame header{};
        std::memcpy(&header, slot, sizeof header);
        const bool ours = header.follow == following_;
        if (ours && header.width > 0) {
            frame.swap = header.swap;
            frame.ticks = header.ticks;
            frame.keys = header.keys;
            frame.seconds = double(header.time_ns) / 1e9;
            frame.image.width = header.width;
            frame.image.height = header.height;
            // GL's rows come bottom first.
            const std::size_t row = std::size_t(header.width) * 3;
            frame.image.rgb.resize(row * std::size_t(header.height));
            const std::uint8_t *pixels = slot + sizeof header;
            for (int y = 0; y < header.height; ++y)
                std::memcpy(&frame.image.rgb[row * std::size_t(header.height - 1 - y)],
                            pixels + row * std::size_t(y), row);
        }
        __atomic_store_n(&shared_->taken, taken + 1, __ATOMIC_RELEASE);
        if (ours && header.width <= 0)
            fault = "the window of " + program_ + " outgrew the pictures the capture can hand over";
        if (ours) {
            ++handedOver_;
            return true;
        }
    }
}

::testing::AssertionResult XApp::followingFault(std::uint64_t swapsBefore, Millis timeout,
                                                bool settling)
{
    if (!shared_)
        return ::testing::AssertionFailure()
               << program_ << " was not started with Capture::frames: no pictures to follow";
    if (!following_)
        return ::testing::AssertionFailure() << "follow() was not called before taking pictures";
    if (loadShared(shared_->lost) != lostBefore_)
        return ::testing::AssertionFailure()
               << "the test took no picture for " << FRAMECAPTURE_HOLD_NS / 1000000000 << " s, and "
               << program_ << " dropped " << loadShared(shared_->lost) - lostBefore_
               << " rather than wait longer";
    if (!running())
        return ::testing::AssertionFailure()
               << program_ << " ended with status " << status_ << " after "
               << loadShared(shared_->swaps) << " swaps, before "
               << (settling ? "it settled" : "a new picture") << "; its output:\n"
               << output();
    if (timeout < Millis(0)) return ::testing::AssertionSuccess(); // no deadline yet
    const std::uint64_t swaps = loadShared(shared_->swaps);
    if (!shared_->attached)
        return ::testing::AssertionFailure()
               << program_ << " never loaded the frame capture (" FRAME_CAPTURE_LIBRARY
               << "): does it link GL dynamically?";
    return ::testing::AssertionFailure()
           << (settling ? program_ + " did not settle" : "no new picture from " + program_)
           << " within " << seconds(timeout) << ": it swapped " << swaps - swapsBefore
           << " times meanwhile (" << swaps << " in all)";
}

::testing::AssertionResult XApp::nextFrame(Frame &frame, Millis timeout)
{
    const bool settling = false;
    if (!shared_ || !following_) return followingFault(0, timeout, settling);
    const std::uint64_t swapsBefore = loadShared(shared_->swaps);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string fault;
        // A picture the test has been handed is never held back for a fault seen later.
        if (takeFrame(frame, fault)) {
            if (!fault.empty()) return ::testing::AssertionFailure() << fault;
            return ::testing::AssertionSuccess();
        }
        const bool late = std::chrono::steady_clock::now() >= deadline;
        ::testing::AssertionResult fine =
            followingFault(swapsBefore, late ? timeout : -1ms, settling);
        if (!fine) {
            // The program may have swapped its last pictures just before it ended.
            if (takeFrame(frame, fault) && fault.empty()) return ::testing::AssertionSuccess();
            return fine;
        }
        std::this_thread::sleep_for(1ms);
    }
}

::testing::AssertionResult XApp::framesUntilSettled(std::vector<Frame> &frames, std::uint64_t keys,
                                                    Millis timeout)
{
    const bool settling = true;
    if (!shared_ || !following_) return followingFault(0, timeout, settling);
    const std::uint64_t swapsBefore = loadShared(shared_->swaps);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::uint64_t settledAt = 0; // the swap count when the program was last seen settled
    for (;;) {
        Frame frame;
        std::string fault;
        while (takeFrame(frame, fault)) {
            if (!fault.empty()) return ::testing::AssertionFailure() << fault;
            frames.push_back(std::move(frame));
        }
        const Counters now = counters();
        if (now.timersPending == 0 && now.keys >= keys) {
            if (!settledAt) settledAt = now.swaps + 1;
            // Two swaps begun since: the pictures of every swap before have been put in the
            // ring, so one more look takes them all.
            if (now.swaps >= settledAt + 1) {
                while (takeFrame(frame, fault)) {
                    if (!fault.empty()) return ::testing::AssertionFailure() << fault;
                    frames.push_back(std::move(frame));
                }
                if (!handedOver_)
                    return ::testing::AssertionFailure()
                           << program_ << " settled without handing over a picture";
                return ::testing::AssertionSuccess();
            }
        } else {
            settledAt = 0;
        }
        const bool late = std::chrono::steady_clock::now() >= deadline;
        ::testing::AssertionResult fine =
            followingFault(swapsBefore, late ? timeout : -1ms, settling);
        if (!fine)
            return fine << " (timers pending: " << now.timersPending
                        << ", keys handled: " << now.keys << " of " << keys << ")";
        std::this_thread::sleep_for(1ms);
    }
}

::testing::AssertionResult XApp::frameWhere(const std::function<bool(const Frame &)> &wanted,
                                            Frame &frame, Millis timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::max(Millis(0), std::chrono::duration_cast<Millis>(
                                                  deadline - std::chrono::steady_clock::now()));
        ::testing::AssertionResult next = nextFrame(frame, left);
        if (!next) return next;
        if (wanted(frame)) return next;
        if (left == Millis(0))
            return ::testing::AssertionFailure()
                   << "no picture of the kind wanted from " << program_ << " within "
                   << seconds(timeout) << " (the last was swap " << frame.swap << ")";
    }
}

void XApp::closeWindow()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display(), window_, False, NoEventMask, &event);
    XSync(display(), False);
}

void XApp::resize(int width, int height)
{
    XResizeWindow(display(), window_, width, height);
    XSync(display(), False);
    waitUntil(
        [&] {
            const Geometry now = geometry();
            return now.width == width && now.height == height;
        },
        5s);
}

std::optional<int> XApp::waitExit(Millis timeout)
{
    waitUntil([&] { return !running(); }, timeout);
    if (status_ < 0) return std::nullopt;
    return status_;
}

bool XApp::running()
{
    if (pid_ <= 0) return false;
    if (status_ >= 0) return false;
    // WNOWAIT: the end is seen, but the process stays a zombie until the destructor reaps it.
    siginfo_t ended{};
    if (waitid(P_PID, id_t(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != pid_)
        return true;
    status_ = ended.si_code == CLD_EXITED ? ended.si_status : 128 + ended.si_status;
    return false;
}

std::string XApp::output() const
{
    std::string text;
    if (outputFd_ < 0) return text;
    char buffer[4096];
    off_t offset = 0;
    ssize_t got;
    while ((got = pread(outputFd_, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}

bool waitUntil(const std::function<bool()> &ready, Millis timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool sanitizerReport(const std::string &output)
{
    if (output.find("runtime error") != std::string::npos) return true;
    for (const char *head : {"ERROR: ", "SUMMARY: "}) {
        for (auto at = output.find(head); at != std::string::npos; at = output.find(head, at + 1))
            if (output.substr(at + std::strlen(head), 32).find("Sanitizer") != std::string::npos)
                return true;
    }
    return false;
}

bool windowExists(const std::string &title)
{
    const Window root = DefaultRootWindow(display());
    return findWindow(root, [&](Window w) { return w != root && titleOf(w) == title; }) != 0;
}

std::string runDir()
{
    return RUN_DIR;
}

std::string everyTypedCharacter(const std::string &except)
{
    std::string chars;
    for (int code = 0; code < 128; ++code)
        if (except.find(char(code)) == std::string::npos) chars += char(code);
    return chars;
}

} // namespace xt

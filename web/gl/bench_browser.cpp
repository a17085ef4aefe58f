// What scripts/bench measures a program's page by, in the bench build only (BENCH=ON): the
// shipped pages have none of it.
//
// A page's own frames come from requestAnimationFrame, which no browser runs faster than the
// display refreshes: a frame's cost would hide under that cap, and the floor page's too. Here
// the page can run the program's display callback back-to-back, as many times as it asks,
// each frame ending with one pixel read back, which waits until the device has drawn it, as
// a swap waits for its frame. (Without it, the floor's clears would not be frames at all: a
// clear that the next one overwrites unseen costs the device nothing.) The device's calls go
// through a counter, which can also drop them: a frame whose device calls do nothing is the
// layer's own work (and the program's, which is little more than the calls it makes). Only a
// picture that the device already holds is fit to drop: the layer then sends it nothing
// anyway (cache.cpp), whereas a dropped upload would leave the device's copy of a batch
// behind what the layer takes it to hold.
//
// window.gl11Bench, once the program has a display callback:
//   hold(on)               while on, the page's own frames draw nothing, so that they take no
//                          share of the device from the frames measured (here or in another
//                          page: one device process serves them all)
//   frames(n, dropDevice)  runs n frames and returns the milliseconds they took
//   calls()                the device calls since the last look, by name: {DrawArrays: 3, ...}
//   memory()               {wasm: the WebAssembly memory's bytes, allocated: malloc's bytes in use}
//   pixels()               one more frame's pixels, RGBA, bottom row first, in base64
#include <GL/glut.h>
#include <emscripten.h>
#include <malloc.h>

#include <string>

#include "device.h"

namespace {

using gl11::Device;
using gl11::dev;

void (*display)() = nullptr;
bool held = false; // the page's own frames draw nothing
Device real;      // the device's own entry points
bool drop = false; // the device's calls do nothing

#define GL11_ENUMERATE(result, name, parameters) k##name,
enum Call { GL11_DEVICE_CALLS(GL11_ENUMERATE) kCalls };
#undef GL11_ENUMERATE
#define GL11_NAME(result, name, parameters) #name,
const char *const names[kCalls] = {GL11_DEVICE_CALLS(GL11_NAME)};
#undef GL11_NAME
long counts[kCalls] = {};

// The counting entry point that stands for Device::*member.
template <typename F> struct Counted;
template <typename R, typename... A> struct Counted<R (*)(A...)> {
    using F = R (*)(A...);
    template <F Device::*member, Call call> static R entry(A... arguments)
    {
        ++counts[call];
        if (drop) return R();
        return (real.*member)(arguments...);
    }
};

void countDeviceCalls()
{
    if (real.DrawArrays) return;
    real = dev;
#define GL11_COUNT(result, name, parameters)                                                       \
    dev.name = Counted<decltype(Device::name)>::entry<&Device::name, k##name>;
    GL11_DEVICE_CALLS(GL11_COUNT)
#undef GL11_COUNT
}

EM_JS(void, offerBench, (), {
    window.gl11Bench = {
        hold : function(on) { _gl11BenchHold(on ? 1 : 0); },
        frames : function(n, dropDevice) {
            var start = performance.now();
            _gl11BenchFrames(n, dropDevice ? 1 : 0);
            return performance.now() - start;
        },
        calls : function() { return JSON.parse(UTF8ToString(_gl11BenchCalls())); },
        memory : function() { return {wasm : HEAP8.length, allocated : _gl11BenchAllocated()}; },
        pixels : function() {
            _gl11BenchFrames(1, 0);
            var width = GLctx.drawingBufferWidth, height = GLctx.drawingBufferHeight;
            var pixels = new Uint8Array(width * height * 4);
            GLctx.readPixels(0, 0, width, height, GLctx.RGBA, GLctx.UNSIGNED_BYTE, pixels);
            var text = "";
            for (var i = 0; i < pixels.length; i += 0x8000)
                text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
            return btoa(text);
        },
    };
});

} // namespace

extern "C" {

void __real_glutDisplayFunc(void (*callback)());

// The page's own frames, which draw only while the bench does not hold them.
void pageFrame()
{
    if (!held) display();
}

void __wrap_glutDisplayFunc(void (*callback)())
{
    display = callback;
    __real_glutDisplayFunc(callback ? pageFrame : nullptr);
    offerBench();
}

EMSCRIPTEN_KEEPALIVE void gl11BenchHold(int on)
{
    held = on != 0;
}

// n frames, each ending with one pixel read, which returns only once the device has drawn it
// (none where the device's calls are dropped: it has nothing to draw).
EMSCRIPTEN_KEEPALIVE void gl11BenchFrames(int n, int dropDevice)
{
    if (!display || !dev.DrawArrays) return; // nothing drawn yet: the device is not loaded
    countDeviceCalls();
    drop = dropDevice != 0;
    for (int i = 0; i < n; ++i) {
        display(); // which ends by swapping: the layer draws what it has collected
        unsigned char pixel[4];
        if (!drop) real.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    drop = false;
}

EMSCRIPTEN_KEEPALIVE const char *gl11BenchCalls()
{
    static std::string json;
    json = "{";
    for (int i = 0; i < kCalls; ++i) {
        if (!counts[i]) continue;
        if (json.size() > 1) json += ",";
        json += "\"" + std::string(names[i]) + "\":" + std::to_string(counts[i]);
        counts[i] = 0;
    }
    json += "}";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE long gl11BenchAllocated()
{
    return static_cast<long>(mallinfo().uordblks);
}

} // extern "C"

// The recorded calls for the page (web/page/calls.js): a frame recorded on request, and both
// lists handed over as JSON (calls.h says what they hold).
//
//   Module._gl11CallsRecordFrame()   records the frame after the next buffer swap; then
//                                    Module.onCalls('frame', json) hears of it
//   Module._gl11CallsDeliver(which)  calls Module.onCalls(which, json) at once with the list:
//                                    0 the start-up list, 1 the last frame recorded
#include <emscripten.h>

#include "calls.h"

namespace {

EM_JS(void, deliver, (const char *which, const char *json), {
    if (Module['onCalls']) Module['onCalls'](UTF8ToString(which), UTF8ToString(json));
});

} // namespace

void gl11::calls::frameRecorded()
{
    deliver("frame", gl11::calls::frameJson().c_str());
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void gl11CallsRecordFrame()
{
    gl11::calls::recordNextFrame();
}

EMSCRIPTEN_KEEPALIVE void gl11CallsDeliver(int which)
{
    if (which == 0)
        deliver("startup", gl11::calls::startupJson().c_str());
    else
        deliver("frame", gl11::calls::frameJson().c_str());
}

} // extern "C"

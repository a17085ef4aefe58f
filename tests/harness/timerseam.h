// A seam for in-process tests of a program's timers: included before the program's source, it
// routes the program's glutTimerFunc calls to recordTimer, which keeps each booking in
// xt::booked instead of handing it to GLUT. The test then delivers the ticks itself, so no
// clock is involved. #undef glutTimerFunc after the program's source.
#pragma once

#include <vector>

#include <GL/glut.h>

namespace xt {

struct Booking {
    unsigned int msecs;
    void (*callback)(int);
    int value;
};

inline std::vector<Booking> booked;

} // namespace xt

inline void recordTimer(unsigned int msecs, void (*callback)(int), int value)
{
    xt::booked.push_back({msecs, callback, value});
}

#define glutTimerFunc recordTimer

/* What the frame capture (framecapture.c), preloaded into a program that XApp starts, shares
 * with the harness: one memory-backed file that both map. The program counts its swaps, timer
 * ticks and key presses there at every moment; while the harness follows, the program also puts
 * every new picture it swaps into a ring of slots, which the harness takes in order.
 *
 * The ring never drops a picture unnoticed: a full ring holds the program in its swap until the
 * harness takes a picture (a slower program draws the same pictures later, as on a busy
 * machine), and only after FRAMECAPTURE_HOLD_NS does it give up on one and count it lost, which
 * the harness reports as its own failure. */
#ifndef FRAMECAPTURE_H
#define FRAMECAPTURE_H

#include <stdint.h>

#define FRAMECAPTURE_MAGIC 0x70614366u /* written by the harness; checked by the program */
#define FRAMECAPTURE_HOLD_NS 20000000000ull

/* A picture in the ring: the window's pixels as GL_RGB bytes, bottom row first, after it. */
struct framecapture_frame {
    uint64_t follow;  /* the following it belongs to (see framecapture_shared::follow) */
    uint64_t swap;    /* the swap, counted from 1, that first showed this picture */
    uint64_t ticks;   /* timer callbacks the program had run before that swap */
    uint64_t keys;    /* key callbacks the program had run before that swap */
    uint64_t time_ns; /* CLOCK_MONOTONIC when that swap began */
    int32_t width;    /* 0 when the window outgrew a slot */
    int32_t height;
};

struct framecapture_shared {
    /* Set by the harness before the program starts. */
    uint32_t magic;
    uint32_t slots;
    uint64_t slot_bytes; /* a slot's size, its framecapture_frame included */

    /* Written by the program; read by the harness at any time. */
    uint32_t attached;       /* nonzero once the preloaded library found this file */
    uint64_t swaps;          /* glXSwapBuffers calls begun */
    uint64_t ticks;          /* GLUT timer callbacks run */
    uint64_t timers_pending; /* timers booked and not yet run */
    uint64_t keys;           /* GLUT keyboard callbacks run */
    uint64_t written;        /* pictures put into the ring, ever */
    uint64_t lost;           /* pictures dropped because the harness took none for too long */

    /* Written by the harness. */
    uint64_t follow; /* 0: take no pictures; else the following the pictures are for */
    uint64_t taken;  /* pictures taken from the ring, ever */
};

#endif

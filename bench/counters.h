/* What the swap counter (swapcount.c), loaded into a running program, reports to the runner.
 * Both map the same small file, named by $BENCH_COUNTERS, so the runner can read the figures
 * while the program runs, without asking it to stop or to write anything. */
#ifndef BENCH_COUNTERS_H
#define BENCH_COUNTERS_H

#include <stdint.h>

struct bench_counters {
    uint64_t first_swap_ns;  /* CLOCK_MONOTONIC when the first glXSwapBuffers returned */
    uint64_t last_swap_ns;   /* ... and the latest one */
    uint64_t swaps;          /* glXSwapBuffers calls returned so far */
    uint64_t timer_bookings; /* glutTimerFunc calls: the court books one per tick */
    uint64_t main_allocations; /* malloc, calloc and realloc calls on the program's main thread */
};

#endif

/* Measures a GL program from outside, without changing it: loaded with LD_PRELOAD, it wraps
 * glXSwapBuffers (frames, and the time of the first one on screen), glutTimerFunc (the court's
 * ticks, since each tick books the next) and the allocator (to show what a frame allocates).
 * The counters live in the file named by $BENCH_COUNTERS, mapped shared, so the runner reads
 * them at any moment while the program goes on running.
 *
 * The allocator wrappers pass straight to glibc's own entry points; they count only calls on
 * the main thread, where GLUT runs every callback, and so leave the renderer's workers out. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include "counters.h"

static struct bench_counters unshared;
static struct bench_counters *counters = &unshared;
static pthread_t main_thread;
static int main_thread_known;

/* dlsym hands out an object pointer; ISO C has no cast from it to a function pointer, so the
 * bits are copied across as POSIX intends. */
static void next_definition(const char *name, void *function_pointer, size_t size)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    memcpy(function_pointer, &symbol, size);
}

static uint64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

__attribute__((constructor)) static void attach(void)
{
    main_thread = pthread_self();
    main_thread_known = 1;
    const char *path = getenv("BENCH_COUNTERS");
    if (path == NULL) return;
    int fd = open(path, O_RDWR);
    if (fd < 0) return;
    void *shared = mmap(NULL, sizeof *counters, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared != MAP_FAILED) counters = shared;
}

typedef void (*swap_fn)(void *display, unsigned long drawable);

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static swap_fn real;
    if (real == NULL) next_definition("glXSwapBuffers", &real, sizeof real);
    real(display, drawable);
    uint64_t t = now_ns();
    if (counters->first_swap_ns == 0) counters->first_swap_ns = t;
    counters->last_swap_ns = t;
    __atomic_add_fetch(&counters->swaps, 1, __ATOMIC_RELEASE);
}

typedef void (*timer_fn)(unsigned int msecs, void (*callback)(int), int value);

void glutTimerFunc(unsigned int msecs, void (*callback)(int), int value)
{
    static timer_fn real;
    if (real == NULL) next_definition("glutTimerFunc", &real, sizeof real);
    __atomic_add_fetch(&counters->timer_bookings, 1, __ATOMIC_RELEASE);
    real(msecs, callback, value);
}

extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *old, size_t size);

static void count_allocation(void)
{
    if (main_thread_known && pthread_equal(pthread_self(), main_thread))
        counters->main_allocations++;
}

void *malloc(size_t size)
{
    count_allocation();
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    count_allocation();
    return __libc_calloc(count, size);
}

void *realloc(void *old, size_t size)
{
    count_allocation();
    return __libc_realloc(old, size);
}

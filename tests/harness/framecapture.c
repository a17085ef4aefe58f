/* The frame capture: preloaded (LD_PRELOAD) into a program that XApp starts with
 * xt::Capture::frames, it hands the harness every picture the program swaps, so that a test
 * follows a moving picture frame by frame however slowly it reads, instead of grabbing the
 * window and hoping to catch each picture while it stands.
 *
 * The program stays itself: it runs in its own window, takes its keys from the X server and
 * draws as it would. Only its swaps, timers and keyboard callbacks pass through here:
 * - glXSwapBuffers (GLUT's glutSwapBuffers calls it) counts the swap and, while the harness
 *   follows, reads the back buffer just before it is shown and puts the picture into the ring
 *   of framecapture.h, unless it repeats the picture before it;
 * - glutTimerFunc books the program's timer through a callback of ours, which counts the ticks
 *   the program really got (a busy machine runs them late, and the court's ball moves by them);
 * - glutKeyboardFunc counts the keys the program has handled.
 * The next definitions are found as bench/swapcount.c finds its own: dlsym(RTLD_NEXT), so that
 * a program that defines GL names of its own (the web edition's layer) still reads Mesa's back
 * buffer here. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "framecapture.h"

static struct framecapture_shared *shared;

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

static uint64_t load(const uint64_t *counter)
{
    return __atomic_load_n(counter, __ATOMIC_ACQUIRE);
}

static void add(uint64_t *counter, int64_t amount)
{
    __atomic_add_fetch(counter, (uint64_t)amount, __ATOMIC_RELEASE);
}

/* Takes this library out of LD_PRELOAD, so that what the program starts runs without it (the
 * sanitizers' llvm-symbolizer, for one). */
static const char in_this_library = 0;

static void leave_no_preload(void)
{
    Dl_info self;
    const char *preload = getenv("LD_PRELOAD");
    if (!preload || !dladdr(&in_this_library, &self) || !self.dli_fname) return;
    char *kept = malloc(strlen(preload) + 1);
    if (!kept) return;
    kept[0] = '\0';
    const char *word = preload;
    while (*word) {
        const size_t length = strcspn(word, ": ");
        if (length &&
            !(length == strlen(self.dli_fname) && !strncmp(word, self.dli_fname, length))) {
            if (kept[0]) strcat(kept, ":");
            strncat(kept, word, length);
        }
        word += length;
        word += strspn(word, ": ");
    }
    if (kept[0])
        setenv("LD_PRELOAD", kept, 1);
    else
        unsetenv("LD_PRELOAD");
    free(kept);
}

__attribute__((constructor)) static void attach(void)
{
    leave_no_preload();
    const char *fd_text = getenv("FRAMECAPTURE_FD");
    if (fd_text == NULL) return;
    const int fd = atoi(fd_text);
    struct stat file;
    if (fstat(fd, &file) != 0 || (size_t)file.st_size < sizeof *shared) return;
    void *mapped = mmap(NULL, (size_t)file.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd); /* the program never sees it */
    unsetenv("FRAMECAPTURE_FD");
    if (mapped == MAP_FAILED) return;
    shared = mapped;
    if (shared->magic != FRAMECAPTURE_MAGIC ||
        sizeof *shared + (uint64_t)shared->slots * shared->slot_bytes > (uint64_t)file.st_size) {
        munmap(mapped, (size_t)file.st_size);
        shared = NULL;
        return;
    }
    __atomic_store_n(&shared->attached, 1, __ATOMIC_RELEASE);
}

/* ---- Reading the back buffer ------------------------------------------------------------- */

typedef void (*get_integer_fn)(GLenum, GLint *);
typedef void (*get_float_fn)(GLenum, GLfloat *);
typedef const GLubyte *(*get_string_fn)(GLenum);
typedef void (*enum_fn)(GLenum);
typedef void (*store_int_fn)(GLenum, GLint);
typedef void (*store_float_fn)(GLenum, GLfloat);
typedef void (*bind_fn)(GLenum, GLuint);
typedef void (*read_pixels_fn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);

static struct {
    get_integer_fn getIntegerv;
    get_float_fn getFloatv;
    get_string_fn getString;
    enum_fn readBuffer;
    store_int_fn pixelStorei;
    store_float_fn pixelTransferf;
    bind_fn bindBuffer, bindFramebuffer;
    read_pixels_fn readPixels;
} gl;

static int gl_found(void)
{
    if (gl.readPixels) return 1;
    next_definition("glGetIntegerv", &gl.getIntegerv, sizeof gl.getIntegerv);
    next_definition("glGetFloatv", &gl.getFloatv, sizeof gl.getFloatv);
    next_definition("glGetString", &gl.getString, sizeof gl.getString);
    next_definition("glReadBuffer", &gl.readBuffer, sizeof gl.readBuffer);
    next_definition("glPixelStorei", &gl.pixelStorei, sizeof gl.pixelStorei);
    next_definition("glPixelTransferf", &gl.pixelTransferf, sizeof gl.pixelTransferf);
    next_definition("glBindBuffer", &gl.bindBuffer, sizeof gl.bindBuffer);
    next_definition("glBindFramebuffer", &gl.bindFramebuffer, sizeof gl.bindFramebuffer);
    read_pixels_fn found;
    next_definition("glReadPixels", &found, sizeof found);
    if (!gl.getIntegerv || !gl.getFloatv || !gl.getString || !gl.readBuffer || !gl.pixelStorei ||
        !gl.pixelTransferf)
        return 0;
    gl.readPixels = found;
    return found != NULL;
}

/* Only enums the context knows are asked for, so that reading the picture can never leave an
 * error of ours for the program's glGetError to find. */
struct context_kind {
    int version;      /* major * 10 + minor */
    int fixed_pixels; /* pixel transfer state exists (not a core profile) */
};

static struct context_kind kind_of_context(void)
{
    struct context_kind kind = {11, 1};
    const char *version = (const char *)gl.getString(GL_VERSION);
    int major = 1, minor = 1;
    if (version && strncmp(version, "OpenGL ES", 9) != 0) {
        major = atoi(version);
        const char *dot = strchr(version, '.');
        minor = dot ? atoi(dot + 1) : 0;
    }
    kind.version = major * 10 + minor;
    if (kind.version >= 32) {
        GLint profile = 0;
        gl.getIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
        kind.fixed_pixels = !(profile & 1 /* GL_CONTEXT_CORE_PROFILE_BIT */);
    }
    return kind;
}

/* Pack state that glReadPixels obeys, with the values that give tightly packed rows. */
static const GLenum pack_names[] = {GL_PACK_ALIGNMENT,   GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                    GL_PACK_SKIP_PIXELS, GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST};
static const GLint pack_plain[] = {1, 0, 0, 0, GL_FALSE, GL_FALSE};
#define PACKS (sizeof pack_names / sizeof pack_names[0])
static const GLenum transfer_names[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE,
                                        GL_RED_BIAS,  GL_GREEN_BIAS,  GL_BLUE_BIAS};
static const GLfloat transfer_plain[] = {1, 1, 1, 0, 0, 0};
#define TRANSFERS (sizeof transfer_names / sizeof transfer_names[0])

/* Reads the back buffer, width x height from the lower-left corner, into `pixels` as GL_RGB
 * bytes; every piece of state it changes is put back as the program left it. */
static void read_back_buffer(int width, int height, unsigned char *pixels)
{
    static struct context_kind kind;
    static void *kind_of = NULL;
    typedef void *(*current_fn)(void);
    static current_fn current_context;
    if (!current_context)
        next_definition("glXGetCurrentContext", &current_context, sizeof current_context);
    void *context = current_context ? current_context() : NULL;
    if (context != kind_of) {
        kind = kind_of_context();
        kind_of = context;
    }

    GLint read_buffer = GL_BACK, pack_buffer = 0, read_framebuffer = 0, map_color = GL_FALSE;
    GLint pack[PACKS];
    GLfloat transfer[TRANSFERS];
    gl.getIntegerv(GL_READ_BUFFER, &read_buffer);
    if (kind.version >= 21 && gl.bindBuffer)
        gl.getIntegerv(0x88ED /* GL_PIXEL_PACK_BUFFER_BINDING */, &pack_buffer);
    if (kind.version >= 30 && gl.bindFramebuffer)
        gl.getIntegerv(0x8CAA /* GL_READ_FRAMEBUFFER_BINDING */, &read_framebuffer);
    for (size_t i = 0; i < PACKS; ++i)
        gl.getIntegerv(pack_names[i], &pack[i]);
    if (kind.fixed_pixels) {
        gl.getIntegerv(GL_MAP_COLOR, &map_color);
        for (size_t i = 0; i < TRANSFERS; ++i)
            gl.getFloatv(transfer_names[i], &transfer[i]);
    }

    if (read_framebuffer) gl.bindFramebuffer(0x8CA8 /* GL_READ_FRAMEBUFFER */, 0);
    if (pack_buffer) gl.bindBuffer(0x88EB /* GL_PIXEL_PACK_BUFFER */, 0);
    if (read_buffer != GL_BACK) gl.readBuffer(GL_BACK);
    for (size_t i = 0; i < PACKS; ++i)
        if (pack[i] != pack_plain[i]) gl.pixelStorei(pack_names[i], pack_plain[i]);
    if (kind.fixed_pixels) {
        if (map_color) gl.pixelTransferf(GL_MAP_COLOR, GL_FALSE);
        for (size_t i = 0; i < TRANSFERS; ++i)
            if (transfer[i] != transfer_plain[i])
                gl.pixelTransferf(transfer_names[i], transfer_plain[i]);
    }

    gl.readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);

    if (kind.fixed_pixels) {
        for (size_t i = 0; i < TRANSFERS; ++i)
            if (transfer[i] != transfer_plain[i]) gl.pixelTransferf(transfer_names[i], transfer[i]);
        if (map_color) gl.pixelTransferf(GL_MAP_COLOR, (GLfloat)map_color);
    }
    for (size_t i = 0; i < PACKS; ++i)
        if (pack[i] != pack_plain[i]) gl.pixelStorei(pack_names[i], pack[i]);
    if (read_buffer != GL_BACK) gl.readBuffer((GLenum)read_buffer);
    if (pack_buffer) gl.bindBuffer(0x88EB, (GLuint)pack_buffer);
    if (read_framebuffer) gl.bindFramebuffer(0x8CA8, (GLuint)read_framebuffer);
}

/* ---- The ring ---------------------------------------------------------------------------- */

static unsigned char *frame_at(uint64_t index)
{
    return (unsigned char *)(shared + 1) + (index % shared->slots) * shared->slot_bytes;
}

/* The picture last put into the ring for the current following, to leave out repeats. */
static unsigned char *previous, *current;
static size_t buffer_bytes;
static int previous_width = -1, previous_height = -1;
static uint64_t following;

/* Waits for a free slot; 0 when the harness stopped following or took nothing for too long. */
static int room_in_ring(void)
{
    const uint64_t since = now_ns();
    while (shared->written - load(&shared->taken) >= shared->slots) {
        if (load(&shared->follow) != following) return 0;
        if (now_ns() - since > FRAMECAPTURE_HOLD_NS) {
            add(&shared->lost, 1);
            return 0;
        }
        const struct timespec pause = {0, 200000};
        nanosleep(&pause, NULL);
    }
    return 1;
}

static void put_picture(Display *display, GLXDrawable drawable, uint64_t swap, uint64_t began)
{
    const uint64_t follow = load(&shared->follow);
    if (follow == 0) {
        following = 0;
        return;
    }
    if (follow != following) { /* a new following starts with whatever is shown */
        following = follow;
        previous_width = previous_height = -1;
    }
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth)) return;
    const size_t bytes = (size_t)width * height * 3;
    const int fits = bytes <= shared->slot_bytes - sizeof(struct framecapture_frame);
    if (fits) {
        if (bytes > buffer_bytes) {
            unsigned char *grown_previous = realloc(previous, bytes);
            if (grown_previous) previous = grown_previous;
            unsigned char *grown_current = realloc(current, bytes);
            if (grown_current) current = grown_current;
            if (!grown_previous || !grown_current) return;
            buffer_bytes = bytes;
        }
        read_back_buffer((int)width, (int)height, current);
        if ((int)width == previous_width && (int)height == previous_height &&
            memcmp(current, previous, bytes) == 0)
            return;
        unsigned char *swapped = previous;
        previous = current;
        current = swapped;
        previous_width = (int)width;
        previous_height = (int)height;
    }
    if (!room_in_ring()) return;
    unsigned char *slot = frame_at(shared->written);
    struct framecapture_frame frame = {follow,
                                       swap,
                                       load(&shared->ticks),
                                       load(&shared->keys),
                                       began,
                                       fits ? (int32_t)width : 0,
                                       fits ? (int32_t)height : 0};
    memcpy(slot, &frame, sizeof frame);
    if (fits) memcpy(slot + sizeof frame, previous, bytes);
    add(&shared->written, 1);
}

typedef void (*swap_fn)(Display *, GLXDrawable);
typedef GLXDrawable (*drawable_fn)(void);

void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static swap_fn real;
    static drawable_fn current_drawable;
    if (real == NULL) {
        next_definition("glXSwapBuffers", &real, sizeof real);
        next_definition("glXGetCurrentDrawable", &current_drawable, sizeof current_drawable);
    }
    if (shared) {
        const uint64_t began = now_ns();
        add(&shared->swaps, 1);
        /* The back buffer that is read must be the one about to be shown. */
        if (current_drawable && current_drawable() == drawable && gl_found())
            put_picture(display, drawable, load(&shared->swaps), began);
    }
    real(display, drawable);
}

/* ---- Ticks and keys ---------------------------------------------------------------------- */

/* Timers booked through us: GLUT gets our callback and the booking's place here as its value.
 * A GLUT timer fires once, so a place is free again once its callback has run. */
struct booking {
    void (*callback)(int);
    int value;
    int used;
};
static struct booking bookings[256];

static void tick(int place)
{
    const struct booking booked = bookings[place];
    bookings[place].used = 0;
    add(&shared->ticks, 1);
    booked.callback(booked.value);
    /* Only now: a timer that books its successor never shows as none pending. */
    add(&shared->timers_pending, -1);
}

typedef void (*timer_fn)(unsigned int, void (*)(int), int);

void glutTimerFunc(unsigned int msecs, void (*callback)(int), int value)
{
    static timer_fn real;
    if (real == NULL) next_definition("glutTimerFunc", &real, sizeof real);
    if (shared && callback) {
        for (int place = 0; place < (int)(sizeof bookings / sizeof bookings[0]); ++place) {
            if (bookings[place].used) continue;
            bookings[place] = (struct booking){callback, value, 1};
            add(&shared->timers_pending, 1);
            real(msecs, tick, place);
            return;
        }
    }
    real(msecs, callback, value);
}

typedef void (*key_callback)(unsigned char, int, int);
typedef void (*keyboard_fn)(key_callback);
static key_callback program_key;

static void key(unsigned char pressed, int x, int y)
{
    add(&shared->keys, 1);
    program_key(pressed, x, y);
}

/* The programs have one window, so one callback of theirs is all there is to keep. */
void glutKeyboardFunc(key_callback callback)
{
    static keyboard_fn real;
    if (real == NULL) next_definition("glutKeyboardFunc", &real, sizeof real);
    program_key = callback;
    real(shared && callback ? key : callback);
}

# Shared by the scripts in this folder: package set-up and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ---- What the scripts need, and where it comes from ----
#
# One row per thing the scripts need: its name as a message gives it, how to tell that it is
# there, and the packages that bring it on Debian (and Ubuntu), Fedora (dnf), Arch (pacman) and
# openSUSE (zypper). On Debian the scripts install what is missing; elsewhere they only look,
# and when something is missing they name it with the line that installs it, then stop.
# A check is a command: has COMMAND..., has_pc MODULE..., has_header FILE, or a function below.
# A Debian field "@function" is a function that prints the package's name when it is needed.
# Debian names carry no version number where the release offers an unversioned one, so that
# the same line holds on Debian 12 and 13 and Ubuntu 24.04.
#
#   need | check | Debian | Fedora | Arch | openSUSE
RUN_NEEDS=(
    "CMake|has cmake|cmake|cmake|cmake|cmake"
    "a C++ compiler|has_cxx|g++|gcc-c++|gcc|gcc-c++"
    "make|has make|make|make|make|make"
    "pkg-config|has pkg-config|pkg-config|pkgconf-pkg-config|pkgconf|pkgconf-pkg-config"
    "the OpenGL development files (gl)|has_pc gl|libglvnd-dev|mesa-libGL-devel|mesa libglvnd|Mesa-libGL-devel"
    "the GLU development files (glu)|has_pc glu|libglu1-mesa-dev|mesa-libGLU-devel|glu|glu-devel"
    "the GLUT development files (glut)|has_pc glut freeglut|libglut-dev|freeglut-devel|freeglut|freeglut-devel"
    "Mesa's software OpenGL driver|has_gl_driver|libgl1-mesa-dri|mesa-dri-drivers|mesa|Mesa-dri"
    "the X11 development files (x11, xext)|has_pc x11 && has_pc xext|libx11-dev libxext-dev|libX11-devel libXext-devel|libx11 libxext|libX11-devel libXext-devel"
    "the XTest development files (xtst)|has_pc xtst|libxtst-dev|libXtst-devel|libxtst|libXtst-devel"
    "the stb headers (stb_image.h, stb_image_write.h)|has_header stb_image_write.h && has_header stb_image.h|libstb-dev|stb_image-devel stb_image_write-devel|stb|stb-devel"
    "GoogleTest (gtest)|has_pc gtest|libgtest-dev|gtest-devel|gtest|gtest"
    "Xvfb, the virtual X server|has Xvfb|xvfb|xorg-x11-server-Xvfb|xorg-server-xvfb|xorg-x11-server-Xvfb"
)
IMAGEMAGICK_NEED="ImageMagick|has_imagemagick|imagemagick|ImageMagick|imagemagick|ImageMagick"
# The tests add clang with its sanitizer and fuzzer runtimes and the symbolizer that names the
# frames of a sanitizer report, and ImageMagick, whose BMP files the BMP reader's tests decode.
TEST_NEEDS=(
    "${RUN_NEEDS[@]}"
    "clang|has clang clang++|clang|clang|clang|clang"
    "clang's sanitizer and fuzzer runtimes|has_sanitizer_runtime|@sanitizer_runtime_package|compiler-rt|compiler-rt|clang"
    "llvm-symbolizer|has_symbolizer|llvm|llvm|llvm|llvm"
    "$IMAGEMAGICK_NEED"
    "Ninja, which builds the tests' three trees with less of make's own work|has ninja|ninja-build|ninja-build|ninja|ninja"
)
# scripts/docs joins the animations' frames with ImageMagick.
DOCS_NEEDS=("${RUN_NEEDS[@]}" "$IMAGEMAGICK_NEED")
EMSCRIPTEN_NEED="Emscripten, with Node.js and Python 3 (emcc, emcmake, node, python3)|has emcc emcmake node python3|emscripten|emscripten|emscripten|emscripten"
# What scripts/web needs to build the web edition: Emscripten (with Node.js and Python 3, which
# run it and the page generator, and Binaryen), CMake and make, and the host's compiler and stb
# for the picture generator, which runs on the build machine.
WEB_NEEDS=(
    "CMake|has cmake|cmake|cmake|cmake|cmake"
    "a C++ compiler|has_cxx|g++|gcc-c++|gcc|gcc-c++"
    "make|has make|make|make|make|make"
    "the stb headers (stb_image.h, stb_image_write.h)|has_header stb_image_write.h && has_header stb_image.h|libstb-dev|stb_image-devel stb_image_write-devel|stb|stb-devel"
    "$EMSCRIPTEN_NEED"
)
# The browser tests (scripts/test web) add, to the normal build (the reference tools) and the
# web build: npm, which installs puppeteer-core and pngjs from tests/web/package-lock.json, a
# Chromium without a screen, whose WebGL draws with SwiftShader, and apitrace, which records
# what the desktop build tells OpenGL, for the pages' list of calls to be compared with.
WEB_TEST_NEEDS=(
    "${RUN_NEEDS[@]}"
    "$EMSCRIPTEN_NEED"
    "npm, the Node.js package manager|has npm|npm|nodejs-npm|npm|npm-default"
    "Chromium, headless|chromium_path >/dev/null|chromium-headless-shell|chromium-headless|chromium|chromium"
    "apitrace, the tracer of OpenGL calls|has apitrace|apitrace|apitrace|apitrace|apitrace"
)
# What scripts/bench adds for the web edition's figures: the web build's needs and a Chromium
# that runs without a display, drawing WebGL 2 on the processor (SwiftShader), driven by
# Node.js over its DevTools pipe. Debian 12 and 13 both have the headless shell alone; Fedora's
# is chromium-headless; Arch and openSUSE run the whole browser headless.
BENCH_WEB_NEEDS=(
    "${WEB_NEEDS[@]}"
    "Chromium, headless (chromium-headless-shell or chromium)|has_chromium|chromium-headless-shell|chromium-headless|chromium|chromium"
)
# What scripts/windows needs to build the programs for Windows, and the tests to run them
# there, in Debian's names only, since it builds freeglut from Debian's source package:
# MinGW-w64, the host's compiler and stb for the picture generator, Wine (64-bit), zip and
# unzip, and dpkg-dev for apt-get source.
WINDOWS_PACKAGES=(cmake make g++ libstb-dev g++-mingw-w64-x86-64-win32 wine wine64 zip unzip
                  dpkg-dev)

has() {
    local command
    for command in "$@"; do command -v "$command" >/dev/null || return 1; done
}
# has_pc MODULE...: pkg-config knows one of the MODULEs.
has_pc() {
    local module
    has pkg-config || return 1
    for module in "$@"; do pkg-config --exists "$module" && return 0; done
    return 1
}
# has_header FILE: FILE is in the compiler's include folders or in a stb/ folder beside them.
has_header() {
    local dir
    for dir in /usr/include /usr/local/include; do
        [ -f "$dir/$1" ] || [ -f "$dir/stb/$1" ] && return 0
    done
    return 1
}
# The C++ compiler CMake will take: $CXX when set, else the first of c++, g++ and clang++.
has_cxx() {
    if [ -n "${CXX:-}" ]; then has "$CXX"; else has c++ || has g++ || has clang++; fi
}
# Xvfb draws through Mesa's software driver, which GLX finds as dri/swrast_dri.so (in newer
# Mesa a link to the one loader of all its drivers, which live in a libgallium library).
has_gl_driver() {
    compgen -G '/usr/lib*/dri/swrast_dri.so' || compgen -G '/usr/lib*/*/dri/swrast_dri.so' ||
        compgen -G '/usr/lib*/libgallium*.so' || compgen -G '/usr/lib*/*/libgallium*.so'
} >/dev/null
# clang links a program with every sanitizer the tests use, and with libFuzzer.
has_sanitizer_runtime() {
    has clang++ || return 1
    local dir status=0
    dir=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
        >"$dir/probe.cpp"
    clang++ -fsanitize=address,undefined,fuzzer "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 ||
        status=1
    rm -rf "$dir"
    return "$status"
}
# The symbolizer of clang's own version: the one beside clang, else the one on the PATH.
symbolizer_path() {
    local path
    path=$(clang -print-prog-name=llvm-symbolizer 2>/dev/null) || true
    [[ "$path" == /* ]] || path=$(command -v llvm-symbolizer) || return 1
    [ -x "$path" ] && echo "$path"
}
has_symbolizer() { symbolizer_path >/dev/null; }
# The Chromium that the browser tests drive: Debian's headless shell, Fedora's (in its
# chromium-headless package), else a whole Chromium, which can run headless too.
chromium_path() {
    local path
    for path in /usr/bin/chromium-headless-shell /usr/lib64/chromium-browser/headless_shell \
        /usr/bin/chromium /usr/bin/chromium-browser; do
        [ -x "$path" ] && echo "$path" && return 0
    done
    return 1
}
# ImageMagick 7 calls its command magick and may keep convert only as a compatibility name.
# Another program may go by the name convert: only one that says it is ImageMagick counts.
has_imagemagick() {
    local command
    for command in magick convert; do
        has "$command" && [[ $("$command" -version 2>/dev/null) == *ImageMagick* ]] && return 0
    done
    return 1
}

# The Chromium to measure the web edition in: the headless shell where there is one (Debian's,
# or Fedora's headless_shell), else the whole browser, which scripts/bench runs --headless.
chromium_path() {
    local candidate
    for candidate in chromium-headless-shell /usr/lib64/chromium-browser/headless_shell chromium \
        chromium-browser; do
        if [[ $candidate == /* ]]; then
            [ -x "$candidate" ] && echo "$candidate" && return 0
        else
            command -v "$candidate" && return 0
        fi
    done
    return 1
}
has_chromium() { chromium_path >/dev/null; }

# Debian's package of clang's sanitizer runtime: libclang-rt-dev where the release has it
# (Debian 12 and later, Ubuntu 24.04), else the versioned package of the clang installed, else
# none (Ubuntu 22.04 ships the runtime with clang itself).
sanitizer_runtime_package() {
    has apt-cache || return 0
    if apt_has_candidate libclang-rt-dev; then
        echo libclang-rt-dev
    elif has clang && apt_has_candidate "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"; then
        echo "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
    fi
}
# The whole answer is read before it is looked at: grep -q at the end of a pipe may stop reading
# early, and the writer's broken pipe would then fail the pipe (pipefail) after a match.
apt_has_candidate() {
    [[ $(apt-cache policy "$1" 2>/dev/null) =~ Candidate:\ [^\(] ]]
}

# The field FIELD (1 the name, 2 the check, 3 Debian, 4 Fedora, 5 Arch, 6 openSUSE) of a row.
need_field() {
    local IFS='|' fields
    read -r -a fields <<<"$1"
    echo "${fields[$(($2 - 1))]}"
}

# missing_needs ROW...: prints the rows whose check fails.
missing_needs() {
    local row
    for row in "$@"; do
        eval "$(need_field "$row" 2)" || printf '%s\n' "$row"
    done
}

# packages_of COLUMN ROW...: the packages of the rows in that column (3 Debian, 4 Fedora,
# 5 Arch, 6 openSUSE), one per line, each once; a field "@function" names them by calling it.
packages_of() {
    local column=$1 row field
    shift
    for row in "$@"; do
        field=$(need_field "$row" "$column")
        [[ "$field" != @* ]] || field=$("${field#@}")
        [ -z "$field" ] || printf '%s\n' $field
    done | awk '!seen[$0]++'
}

# ensure_needs run|test|docs|web|bench_web: makes sure that everything the scripts need for that is there. On a
# system with apt it installs the Debian packages of whatever is missing; then, and on every
# other system, it checks each need directly. What is still missing is named, with the lines
# that install it on Fedora, Arch and openSUSE (and on Debian, where apt could not), and the
# function fails.
ensure_needs() {
    local -n needs=${1^^}_NEEDS
    local rows=() packages=() round
    mapfile -t rows < <(missing_needs "${needs[@]}")
    if has apt-get dpkg-query; then
        # Two rounds: where only versioned names exist, the sanitizer runtime's name follows the
        # version of clang, which is known only once the first round has installed clang.
        for round in 1 2; do
            ((${#rows[@]})) || return 0
            mapfile -t packages < <(packages_of 3 "${rows[@]}")
            ((${#packages[@]} == 0)) || install_missing "${packages[@]}"
            mapfile -t rows < <(missing_needs "${needs[@]}")
        done
    fi
    ((${#rows[@]})) || return 0
    local row
    {
        echo "Missing, so nothing was built:"
        for row in "${rows[@]}"; do echo "  - $(need_field "$row" 1)"; done
        echo "Install it, then run this command again:"
        ! has apt-get ||
            echo "  Debian, Ubuntu:  sudo apt-get install" $(packages_of 3 "${rows[@]}")
        echo "  Fedora:          sudo dnf install" $(packages_of 4 "${rows[@]}")
        echo "  Arch:            sudo pacman -S --needed" $(packages_of 5 "${rows[@]}")
        echo "  openSUSE:        sudo zypper install" $(packages_of 6 "${rows[@]}")
    } >&2
    return 1
}

# Installs the Debian packages among "$@" that are not installed yet; does nothing when all are.
install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        [[ $(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null) == *"install ok installed"* ]] ||
            missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    # Another install running at the same time holds apt's lock: wait for it rather than fail.
    local wait_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# configure BUILD_DIR [cmake options...]: configures the project in BUILD_DIR. A new build
# folder takes Ninja where it is installed: the same build costs make a fifth more processor
# time in its own bookkeeping. A folder keeps the generator it was made with.
configure() {
    local dir=$1; shift
    if [ ! -f "$dir/CMakeCache.txt" ] && has ninja; then
        set -- -G Ninja "$@"
    fi
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
}

# configure_and_build BUILD_DIR [cmake options...] -- [targets...]
configure_and_build() {
    local dir=$1; shift
    local options=() targets=()
    while (($#)) && [ "$1" != -- ]; do options+=("$1"); shift; done
    (($#)) && shift
    targets=("$@")
    configure "$dir" "${options[@]}"
    if ((${#targets[@]})); then
        cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$dir" -j"$(nproc)"
    fi
}

# start_xvfb DIR NAME: starts a virtual X server that picks a free display number itself
# (-displayfd), so servers side by side never take the same one. Its process id goes to
# DIR/NAME.pid, its display number to DIR/NAME.display, its messages to DIR/NAME.log.
# -noreset: by default an X server resets whenever its last client leaves (a test's program,
# or Wine's desktop process after a Windows test), and refuses a client that connects
# meanwhile ("cannot open display"). Tests connect and leave all the time: of 3000 connections
# made one after another, about a hundred were refused (Xvfb 21.1 of Debian 12 and 13 alike),
# and none with -noreset.
start_xvfb() {
    local dir=$1 name=$2
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/$name.display" \
        2>"$dir/$name.log" &
    echo $! >"$dir/$name.pid"
}

# wait_xvfb DIR NAME: waits until the server has said its display number; fails, showing its
# messages, when it ends or takes more than 10 seconds first.
wait_xvfb() {
    local dir=$1 name=$2 tries=0
    until [ -s "$dir/$name.display" ]; do
        if ! kill -0 "$(cat "$dir/$name.pid")" 2>/dev/null || ((++tries > 200)); then
            echo "The virtual X server did not start:" >&2
            cat "$dir/$name.log" >&2
            return 1
        fi
        sleep 0.05
    done
}

# with_displays COUNT COMMAND...: runs COMMAND with COUNT virtual X servers of its own, which
# are started before and stopped after. DISPLAY names the first; XVFB_RESOURCES names a ctest
# resource file that lists them all as "displays", one test at a time on each.
with_displays() {
    local count=$1 dir status=0 i pid
    shift
    dir=$(mktemp -d)
    for ((i = 0; i < count; ++i)); do start_xvfb "$dir" "x$i"; done
    local numbers=()
    for ((i = 0; i < count; ++i)); do
        wait_xvfb "$dir" "x$i" || { status=1; break; }
        numbers+=("$(head -n 1 "$dir/x$i.display")")
    done
    if ((status == 0)); then
        {
            echo '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
            for ((i = 0; i < count; ++i)); do
                echo "  {\"id\": \"${numbers[i]}\", \"slots\": 1}$( ((i + 1 < count)) && echo ,)"
            done
            echo ']}]}'
        } >"$dir/resources.json"
        DISPLAY=":${numbers[0]}" XVFB_RESOURCES="$dir/resources.json" "$@" || status=$?
    fi
    for ((i = 0; i < count; ++i)); do
        pid=$(cat "$dir/x$i.pid")
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
    return "$status"
}

# sanitizer_build [targets...]: builds build-asan/ with clang, AddressSanitizer, LeakSanitizer
# and UBSan, and the picture loaders' libFuzzer targets alongside: one build serves the
# sanitizer pass of the tests and the fuzzers.
sanitizer_build() {
    CC=clang CXX=clang++ configure_and_build "$ROOT/build-asan" -DSANITIZE=ON -DFUZZ=ON -- "$@"
}

# with_xvfb COMMAND...: runs COMMAND with DISPLAY naming a virtual X server of its own.
with_xvfb() {
    with_displays 1 "$@"
}

# The window title of each program, by which the screenshot tool finds its window.
window_title() {
    case "$1" in
        zantrel) echo "Movimento da Camera na Cena" ;;
        quorvel) echo "OpenGL - Utilizando Luz" ;;
        brixano) echo "QUADRIVO" ;;
        *) return 1 ;;
    esac
}

# What a sanitizer report looks like in a log; a mere warning (such as a refused allocation)
# is not one.
SANITIZER_REPORT='(ERROR|SUMMARY): [A-Za-z]*Sanitizer|runtime error'

# The sanitizers' settings for test and fuzz runs, exported so that every program a test
# starts inherits them. A report ends the process with status 86, never to be mistaken for
# zantrel's status 1 for a picture it refuses. The three sanitizers share one runtime and one
# exit status, which each of the three settings below may set and the last one read
# (UBSAN_OPTIONS) decides: each names the same, so that none can override another. A picture
# header may ask for more memory than the machine has (a 65535 x 65535 TGA wants 16 GiB):
# the loader is built to meet a failed allocation and refuse the picture, so the allocator
# returns null instead of reporting. Above 3 GiB it always does: ASan would otherwise mark
# all of a granted 16 GiB block in its shadow on release, gigabytes of writes that keep the
# program from ending for many seconds, where the plain build ends at once.
# Every report names its frames: the symbolizer of clang's own version is given by its path,
# and a run without one stops here rather than print reports of bare addresses.
sanitizer_env() {
    local symbolizer
    symbolizer=$(symbolizer_path) || {
        echo "llvm-symbolizer is missing: sanitizer reports could not name their frames" >&2
        return 1
    }
    local common="external_symbolizer_path=$symbolizer:symbolize=1"
    export ASAN_OPTIONS="$common:exitcode=86:detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=3072:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="$common:print_stacktrace=1:halt_on_error=1:exitcode=86"
    export LSAN_OPTIONS="$common:suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:exitcode=86"
}

# run_fuzzers BUILD_DIR SECONDS: runs each picture-loader fuzzer of BUILD_DIR (a FUZZ=ON
# build) for SECONDS in a virtual X server. The corpus grows in BUILD_DIR/fuzz-corpus; an
# input that crashes, leaks, hangs or draws a sanitizer report is kept in fuzz-artifacts/ and
# the function fails.
run_fuzzers() {
    local build seconds=$2 target kind status
    build=$(cd "$1" && pwd)
    local artifacts=$ROOT/fuzz-artifacts
    # sanitizer_env refuses allocations above 3 GiB before libFuzzer's own limit of 4 GiB
    # would call the mere request a fault. Fuzzing refuses them above 64 MiB already: a few
    # bytes of header (a TGA's, or an RLE BMP's whose data ends at once) can ask for gigabytes,
    # and granting, filling and releasing even a few hundred megabytes under ASan takes
    # seconds that test nothing new and, on a busy machine, trip libFuzzer's timeout. Such
    # pictures take the loaders' out-of-memory path here; the tests load the largest BMP
    # picture in full.
    sanitizer_env
    # The later of two settings wins, so this holds whatever limit sanitizer_env sets.
    ASAN_OPTIONS+=:max_allocation_size_mb=64
    mkdir -p "$artifacts"
    for target in fuzz_loadtga fuzz_loadbmp; do
        kind=${target#fuzz_load}
        local corpus=$build/fuzz-corpus/$kind work=$build/fuzz-work/$kind log=$build/fuzz-work/$target.log
        rm -rf "$work"
        mkdir -p "$corpus" "$work"
        echo "Fuzzing $target for $seconds s (log: $log)"
        status=0
        (cd "$work" && with_xvfb "$build/tests/$target" \
            -max_total_time="$seconds" -max_len=4096 -timeout=10 \
            -rss_limit_mb=4096 -malloc_limit_mb=4096 \
            -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
            "$corpus" "$build/tests/fuzz/seeds/$kind") >"$log" 2>&1 || status=$?
        if ((status != 0)) || grep -q -E "$SANITIZER_REPORT" "$log"; then
            grep -m1 -A30 -E "$SANITIZER_REPORT|ERROR: libFuzzer" "$log" >&2 || tail -30 "$log" >&2
            echo "$target failed (status $status); the input that caused it:" >&2
            grep -o "Test unit written to .*" "$log" | sed 's/^Test unit written to /  /' >&2 || true
            return 1
        fi
        grep -E '^stat::number_of_executed_runs|^Done' "$log" || true
    done
}

# ---- The web edition ----

# web_pages: builds the web edition with Emscripten into build-web/ and copies its pages to
# dist/web/, replacing what was there (scripts/web).
web_pages() {
    # Debian's emcc runs its JavaScript tools with node and takes their modules (acorn, ...)
    # from Debian's packages in /usr/share/nodejs, where Debian's node looks. A node from
    # elsewhere does not look there unless told.
    if ! node -e 'require("acorn")' >/dev/null 2>&1 && [ -d /usr/share/nodejs/acorn ]; then
        export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    fi

    # Each step stops it on failure, also where a caller's || keeps errexit from doing so.
    local build=$ROOT/build-web
    emcmake cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || return
    cmake --build "$build" -j"$(nproc)" || return

    local dist=$ROOT/dist/web page
    local pages=(index.html zantrel.html quorvel.html brixano.html)
    rm -rf "$dist"
    mkdir -p "$dist" || return
    for page in "${pages[@]}"; do
        cp "$build/pages/$page" "$dist/$page" || return
    done
    echo "Wrote $dist:"
    (cd "$dist" && ls -l "${pages[@]}" | awk '{ printf "  %-13s %9d bytes\n", $NF, $5 }')
}

# web_build: what the browser tests run on: the pages and the tests' npm packages
# (web_pages_and_packages), and of the normal build (build/) the native programs, the
# reference tools, and the tools that the list of calls is held against apitrace with.
web_build() {
    web_pages_and_packages || return
    configure_and_build "$ROOT/build" -- zantrel quorvel brixano pictures \
        zantrel_references quorvel_references brixano_references \
        zantrel_calls quorvel_calls brixano_calls calls_formats_layer calls_formats_mesa
}

# web_pages_and_packages: the part of web_build that needs nothing of build/, so that
# scripts/test can do it beside the normal build: the pages (web_pages) and the tests' npm
# packages (tests/web/, installed anew only when the lockfile changed).
web_pages_and_packages() {
    web_pages || return
    local web=$ROOT/tests/web
    if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
        (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) || return
        cp "$web/package-lock.json" "$web/node_modules/.installed-lock.json"
    fi
}

# web_tests [node --test options...]: the browser tests (tests/web/browser.test.mjs, then the
# list of calls in tests/web/calls.test.mjs), in one headless Chromium each, with a virtual X
# server of their own for the native tools. One file after the other: pages side by side would
# slow each other's frames. A picture that disagrees is saved in build-web/web-tests/, emptied
# first.
web_tests() {
    rm -rf "$ROOT/build-web/web-tests"
    local file status=0
    for file in browser calls; do
        WEB_TEST_PAGES=$ROOT/dist/web WEB_TEST_TOOLS=$ROOT/build/tests WEB_TEST_RUN_DIR=$ROOT/build/bin \
            WEB_TEST_OUT=$ROOT/build-web/web-tests WEB_TEST_CHROMIUM=${WEB_TEST_CHROMIUM:-$(chromium_path)} \
            with_xvfb node --test --test-reporter=tap "$@" "$ROOT/tests/web/$file.test.mjs" || status=1
    done
    return "$status"
}

# Shared by the scripts in this folder: package set-up and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the programs needs on Debian.
RUN_PACKAGES=(cmake g++ make pkg-config freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev
              libgl1-mesa-dri libstb-dev libx11-dev libxext-dev libxtst-dev libgtest-dev xvfb
              xauth)
# The tests add the sanitizer and fuzzer runtimes of clang, and ImageMagick, whose BMP files
# the BMP reader's tests decode.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" clang libclang-rt-14-dev imagemagick)

# Installs the Debian packages among "$@" that are not installed yet; does nothing when all are.
install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...] -- [targets...]
configure_and_build() {
    local dir=$1; shift
    local options=() targets=()
    while (($#)) && [ "$1" != -- ]; do options+=("$1"); shift; done
    (($#)) && shift
    targets=("$@")
    cmake -S "$ROOT" -B "$dir" "${options[@]}" >/dev/null
    if ((${#targets[@]})); then
        cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$dir" -j"$(nproc)"
    fi
}

# start_xvfb DIR NAME: starts a virtual X server that picks a free display number itself
# (-displayfd), so servers side by side never take the same one. Its process id goes to
# DIR/NAME.pid, its display number to DIR/NAME.display, its messages to DIR/NAME.log.
# -noreset: by default an X server resets whenever its last client leaves, and refuses a
# client that connects meanwhile ("cannot open display"). Tests connect and leave all the
# time: of 3000 connections made one after another, about a hundred were refused (Xvfb 21.1
# of Debian 12 and 13 alike), and none with -noreset.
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
sanitizer_env() {
    export ASAN_OPTIONS="exitcode=86:detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=3072:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:exitcode=86"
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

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
    "Ninja, which builds the tests' trees with less of make's own work|has ninja|ninja-build|ninja-build|ninja|ninja"
    "the Khronos registry of OpenGL (gl.xml), which the web layer's entry points are held to|has_khronos_registry|khronos-api|||"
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
# has_khronos_registry: Debian's khronos-api holds the registry; elsewhere no package is known
# to, so the test that reads it says it is skipped there rather than stopping the run.
has_khronos_registry() {
    [ -f /usr/share/khronos-api/gl.xml ] || ! has apt-get dpkg-query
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

# ---- The builds: each a configuration of CMakePresets.json ----

# preset_dir PRESET [CACHE_VARIABLE|toolchainFile]: the build folder of a configure preset, or
# what it gives a cache variable, or its toolchain file, as CMakePresets.json says.
preset_dir() {
    cmake -P "$ROOT/cmake/presets.cmake" "$@"
}

# build_tree BUILD_PRESET [-DNAME=VALUE...] [TARGET...]: configures the tree of a build preset
# with its configure preset, then builds the preset's targets or the TARGETs
# (cmake/build_tree.cmake). A new build folder takes Ninja where it is installed (looked for
# here, after ensure_needs may have installed it): the same build costs make a fifth more
# processor time in its own bookkeeping. A folder keeps the generator it was made with. Each
# build keeps every core busy, whichever tool it runs.
build_tree() {
    if [ -z "${CMAKE_GENERATOR:-}" ] && has ninja; then
        export CMAKE_GENERATOR=Ninja
    fi
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    (cd "$ROOT" && cmake -P "$ROOT/cmake/build_tree.cmake" "$@")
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

# ---- The Windows build's freeglut ----

# windows_prerequisites: what the Windows tree needs before it is configured, on Debian:
# MinGW-w64, Wine for the tests, zip and unzip, the host's compiler and stb for the picture
# generator, and freeglut built for Windows, static, once (into the folder whose install
# prefix the preset windows names, build-freeglut/), or taken from the same build that another
# clone kept in ~/.cache/gl-examples/.
windows_prerequisites() {
    if ! has apt-get dpkg-query; then
        echo "The Windows build needs Debian's apt: it builds freeglut from Debian's source package." >&2
        return 1
    fi
    install_missing "${WINDOWS_PACKAGES[@]}"
    local prefix
    prefix=$(preset_dir windows FreeGLUT_DIR) || return
    # What build_freeglut and the functions it calls work on.
    freeglut=$(dirname "${prefix%/lib/cmake/FreeGLUT}")
    toolchain=$(preset_dir windows toolchainFile) || return
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    build_freeglut
}

# The distribution's own suite ("bookworm") in the archive that carries it; apt-get source needs
# a deb-src entry for the same pair. One is added, in a file of its own, only where none exists,
# and signed by the key that the binary entry names.
ensure_source_entry() {
    local codename entry uri
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { echo "cannot tell this Debian's codename" >&2; return 1; }
    read -r entry uri < <(apt-get indextargets --format '$(SOURCESENTRY) $(REPO_URI)' \
        'Identifier: Packages' "Release: $codename") || true
    [ -n "${uri:-}" ] || { echo "no apt entry for $codename" >&2; return 1; }
    if apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Sources' |
        grep -qxF "$uri $codename"; then
        return 0
    fi
    # The key: the entry's own Signed-By (a .sources stanza) or signed-by= (a one-line entry);
    # else the archive keyring, whichever name this release gives it.
    local list=${entry%:*} key=
    case $list in
    *.sources) key=$(awk -F': *' 'tolower($1) == "signed-by" { print $2; exit }' "$list") ;;
    *) key=$(sed -n "${entry##*:}p" "$list" | grep -o 'signed-by=[^] ]*' | cut -d= -f2 || true) ;;
    esac
    if [ -z "$key" ]; then
        for key in /usr/share/keyrings/debian-archive-keyring.{pgp,gpg} ""; do
            [ ! -f "$key" ] || break
        done
    fi
    local file=/etc/apt/sources.list.d/gl-examples-src.sources
    echo "Adding a deb-src entry for $uri $codename ($file)"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $codename"
        echo "Components: main"
        [ -z "$key" ] || echo "Signed-By: $key"
    } | "${sudo[@]}" tee "$file" >/dev/null
    "${sudo[@]}" apt-get update -qq
}

# A mirror may serve a source package's upstream tarball but not its Debian files (one that
# keeps only part of the archive does). The upstream source is all that a Windows build needs:
# Debian's own changes are about packaging freeglut for Debian. The tarball is the one the
# archive's index names, checked against the hash there by apt's own downloader.
fetch_upstream_source() {
    local uri name size hash
    read -r uri name size hash < <(apt-get source --print-uris -qq freeglut | grep '\.orig\.tar\.') ||
        return 1
    echo "The archive serves no Debian files of freeglut's source package: building its upstream" \
        "source, $name ($size bytes, ${hash%%:*} checked)"
    /usr/lib/apt/apt-helper download-file "${uri//\'/}" "$freeglut/src/$name" "$hash" \
        >>"$freeglut/src.log" 2>&1 || return 1
    tar -C "$freeglut/src" -xf "$freeglut/src/$name"
}

# freeglut for Windows, static, built once: its Debian source unpacked into build-freeglut/src,
# built in build-freeglut/build and installed into build-freeglut/install. The unpacked folder
# is found, not named: its version is whatever the distribution carries. As a replacement for
# GLUT it installs GL/glut.h, which the programs include.
build_freeglut() {
    [ ! -f "$freeglut/install/.complete" ] || return 0
    ensure_source_entry
    rm -rf "$freeglut"
    local cached
    cached=$(freeglut_cache) || cached=
    if [ -n "$cached" ] && [ -f "$cached/.complete" ]; then
        echo "freeglut for Windows: the build kept in $cached"
        mkdir -p "$freeglut"
        cp -a "$cached" "$freeglut/install"
        return 0
    fi
    mkdir -p "$freeglut/src"
    echo "Fetching freeglut's source package"
    if ! (cd "$freeglut/src" && apt-get source -qq freeglut >/dev/null 2>"$freeglut/src.log"); then
        fetch_upstream_source || { cat "$freeglut/src.log" >&2; return 1; }
    fi
    local source
    source=$(find "$freeglut/src" -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n' | head -n 1)
    [ -n "$source" ] || { echo "no freeglut source in $freeglut/src" >&2; return 1; }
    echo "Building freeglut for Windows ($(basename "$source"))"
    # Its paths are mapped out of what it compiles, so that the zip does not depend on where
    # the clone lies.
    cmake -S "$source" -B "$freeglut/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$freeglut/install" \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$source=freeglut -ffile-prefix-map=$freeglut/build=freeglut" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF -DFREEGLUT_REPLACE_GLUT=ON \
        >"$freeglut/build.log" 2>&1
    cmake --build "$freeglut/build" -j"$(nproc)" --target install >>"$freeglut/build.log" 2>&1 ||
        { tail -30 "$freeglut/build.log" >&2; return 1; }
    touch "$freeglut/install/.complete"
    # Kept for the next clone: copied whole under another name, then renamed, so that a run
    # beside this one never takes half a copy.
    if [ -n "$cached" ]; then
        mkdir -p "$(dirname "$cached")"
        cp -a "$freeglut/install" "$cached.$$" && mv -T "$cached.$$" "$cached" 2>/dev/null ||
            rm -rf "$cached.$$"
    fi
}

# The folder that keeps a freeglut build for other clones of this project on this machine,
# named by everything the build depends on: the source package's version, the compiler, the
# toolchain file and the way it is built (this script's build_freeglut). A new clone then
# takes it instead of building freeglut again; anything that changes makes a new name.
freeglut_cache() {
    local source compiler
    source=$(apt-get source --print-uris -qq freeglut 2>/dev/null | grep -o "freeglut_[^' ]*\.dsc") ||
        return 1
    compiler=$(x86_64-w64-mingw32-g++ --version | head -n 1) || return 1
    local key
    key=$({
        echo "$source"
        echo "$compiler"
        cat "$toolchain"
        declare -f build_freeglut
    } | sha256sum | cut -c1-16)
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/gl-examples/freeglut-windows-$key"
}


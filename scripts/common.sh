# Shared by the scripts in this folder: package set-up and the build.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the programs needs on Debian.
RUN_PACKAGES=(cmake g++ make pkg-config freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev
              libgl1-mesa-dri libstb-dev libx11-dev libxtst-dev libgtest-dev xvfb xauth)
# The tests add the sanitizer and fuzzer runtimes of clang.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" clang libclang-rt-14-dev)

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

# The window title of each program, by which the screenshot tool finds its window.
window_title() {
    case "$1" in
        zantrel) echo "Movimento da Camera na Cena" ;;
        quorvel) echo "OpenGL - Utilizando Luz" ;;
        brixano) echo "QUADRIVO" ;;
        *) return 1 ;;
    esac
}

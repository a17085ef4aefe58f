#!/usr/bin/env bash
# scripts/run, scripts/test and scripts/web on a Linux without apt, where they only look for
# what they need: with apt and dpkg hidden from the PATH, each stops and names what is missing,
# with the line that installs it on Fedora, Arch and openSUSE; with everything there, scripts/run
# and scripts/test go on (a whole web build would take minutes: scripts/web is only seen
# stopping).
#
# They run in a copy of the sources, so that a script that goes on where it should stop builds
# there and not in the build the other tests run from.
#
# Usage: tests/setup_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# What the builds and the browser tests' npm install make stays behind: none of it is needed here.
mkdir "$work/src"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=./dist \
    --exclude=./fuzz-artifacts --exclude=./tests/web/node_modules -cf - . | tar -C "$work/src" -xf -

# path_without NAME...: a folder that holds every command of the PATH but apt's, dpkg's and
# the NAMEs, as links; printed for use as the PATH.
# The links are made by one ln for all: one process per command would cost thousands of them.
path_without() {
    local dir entry path name hidden=" apt apt-get apt-cache apt-config apt-mark dpkg dpkg-query dpkg-deb $* "
    local -A taken=()
    local targets=()
    dir=$(mktemp -d -p "$work")
    local IFS=:
    for entry in $PATH; do
        [ -d "$entry" ] || continue
        for path in "$entry"/*; do
            name=${path##*/}
            case $hidden in
            *" $name "*) continue ;;
            esac
            # The first folder of the PATH that holds a name is the one a shell takes it from.
            [ -z "${taken[$name]:-}" ] || continue
            taken[$name]=1
            targets+=("$path")
        done
    done
    ((${#targets[@]} == 0)) || printf '%s\0' "${targets[@]}" | xargs -0 ln -s -t "$dir"
    echo "$dir"
}

# A pkg-config that knows every module but glut: the GLUT development files are missing.
pc_without_glut=$work/pkgconfig
mkdir "$pc_without_glut"
IFS=: read -r -a pc_dirs <<<"$(pkg-config --variable pc_path pkg-config)"
declare -A pc_taken=()
pc_files=()
for dir in "${pc_dirs[@]}"; do
    for pc in "$dir"/*.pc; do
        [ -e "$pc" ] || continue
        case ${pc##*/} in glut.pc | freeglut.pc) continue ;; esac
        [ -z "${pc_taken[${pc##*/}]:-}" ] || continue
        pc_taken[${pc##*/}]=1
        pc_files+=("$pc")
    done
done
((${#pc_files[@]} == 0)) || printf '%s\0' "${pc_files[@]}" | xargs -0 ln -s -t "$pc_without_glut"

# expect_line OUTPUT LINE: OUTPUT holds LINE, words separated by any blanks.
squeeze() { sed 's/^ *//; s/ \+/ /g; s/ *$//'; }
expect_line() {
    [[ $'\n'$(squeeze <<<"$1")$'\n' == *$'\n'"$(squeeze <<<"$2")"$'\n'* ]] ||
        fail "no line '$2' in:"$'\n'"$1"
}

# ---- Something missing: Xvfb, the GLUT files, and for the tests ImageMagick ----

missing_path=$(path_without Xvfb magick convert)
for case in "run brixano" "test"; do
    read -r script args <<<"$case"
    status=0
    output=$(cd "$work/src" && env -u DISPLAY PATH="$missing_path" \
        PKG_CONFIG_LIBDIR="$pc_without_glut" scripts/$script $args 2>&1) || status=$?
    echo "---- scripts/$script $args, with Xvfb, GLUT and ImageMagick missing (status $status):"
    echo "$output"
    ((status != 0)) || fail "scripts/$script went on with things missing"
    extra=
    [ "$script" != test ] || extra=ImageMagick
    expect_line "$output" "- the GLUT development files (glut)"
    expect_line "$output" "- Xvfb, the virtual X server"
    expect_line "$output" "Fedora: sudo dnf install freeglut-devel xorg-x11-server-Xvfb $extra"
    expect_line "$output" "Arch: sudo pacman -S --needed freeglut xorg-server-xvfb ${extra,,}"
    expect_line "$output" "openSUSE: sudo zypper install freeglut-devel xorg-x11-server-Xvfb $extra"
    # Only what is missing is named.
    [ "$(grep -c '^ *- ' <<<"$output")" -eq $((${#extra} ? 3 : 2)) ] ||
        fail "scripts/$script named more than what is missing"
    [[ ! $output =~ not\ found|apt-get|dpkg ]] || fail "scripts/$script looked for apt"
    [ ! -e "$work/src/build" ] || fail "scripts/$script built with things missing"
done

# scripts/web with Emscripten missing: it names Emscripten alone, and builds nothing.
status=0
output=$(cd "$work/src" && PATH="$(path_without emcc emcmake)" scripts/web 2>&1) || status=$?
echo "---- scripts/web, with Emscripten missing (status $status):"
echo "$output"
((status != 0)) || fail "scripts/web went on with Emscripten missing"
expect_line "$output" "- Emscripten, with Node.js and Python 3 (emcc, emcmake, node, python3)"
expect_line "$output" "Fedora: sudo dnf install emscripten"
expect_line "$output" "Arch: sudo pacman -S --needed emscripten"
expect_line "$output" "openSUSE: sudo zypper install emscripten"
[ "$(grep -c '^ *- ' <<<"$output")" -eq 1 ] || fail "scripts/web named more than what is missing"
[ ! -e "$work/src/build-web" ] || fail "scripts/web built with Emscripten missing"

# ---- Everything there ----

full_path=$(path_without)
status=0
output=$(cd "$work/src" && env -u DISPLAY PATH="$full_path" scripts/test check 2>&1) || status=$?
echo "---- scripts/test check, with everything there (status $status):"
echo "$output"
((status == 0)) || fail "scripts/test stopped with everything there"
expect_line "$output" "Everything the tests need is here."

# scripts/run goes all the way: it builds the court and saves its picture from a virtual X server.
status=0
output=$(cd "$work/src" && env -u DISPLAY PATH="$full_path" scripts/run brixano 2>&1) || status=$?
echo "---- scripts/run brixano, with everything there (status $status):"
tail -5 <<<"$output"
((status == 0)) || fail "scripts/run stopped with everything there:"$'\n'"$output"
shot=$work/src/build/screenshots/brixano.png
[ "$(head -c 8 "$shot" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "scripts/run saved no PNG picture at $shot"

((failures == 0)) || { echo "$failures failed" >&2; exit 1; }
echo "scripts/run, scripts/test and scripts/web: all there, and something missing, without apt"

#!/usr/bin/env bash
# Usage: run.sh NODE CHROMIUM TEST_FILE...
# The browser tests as ctest runs them (tests/web/CMakeLists.txt): node's test runner on the
# TEST_FILEs, with the options that `scripts/test web` was given (WEB_TEST_OPTIONS, one a line,
# such as --test-name-pattern=Keys), in the CHROMIUM that the build found unless
# WEB_TEST_CHROMIUM names another. A picture that disagrees is saved in WEB_TEST_OUT, which is
# emptied first.
set -euo pipefail
node=$1 chromium=$2
shift 2
[ -z "$chromium" ] || export WEB_TEST_CHROMIUM=${WEB_TEST_CHROMIUM:-$chromium}
options=()
[ -z "${WEB_TEST_OPTIONS:-}" ] || mapfile -t options <<<"$WEB_TEST_OPTIONS"
rm -rf "${WEB_TEST_OUT:?}"
exec "$node" --test --test-reporter=tap "${options[@]}" "$@"

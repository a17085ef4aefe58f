#!/usr/bin/env bash
# Usage: run.sh NODE CHROMIUM TEST_FILE...
# Browser tests as ctest runs them (tests/web/CMakeLists.txt, a file a test): node's test runner
# on the TEST_FILEs, with the options that `scripts/test web` was given (WEB_TEST_OPTIONS, one a
# line, such as --test-name-pattern=Keys), in the CHROMIUM that the build found unless
# WEB_TEST_CHROMIUM names another. Each file keeps what disagrees in a folder of its own in
# WEB_TEST_OUT, named after it (tests/web/harness.mjs), which is emptied first.
set -euo pipefail
node=$1 chromium=$2
shift 2
[ -z "$chromium" ] || export WEB_TEST_CHROMIUM=${WEB_TEST_CHROMIUM:-$chromium}
options=()
[ -z "${WEB_TEST_OPTIONS:-}" ] || mapfile -t options <<<"$WEB_TEST_OPTIONS"
for file in "$@"; do
    rm -rf "${WEB_TEST_OUT:?}/$(basename "$file" .test.mjs)"
done
exec "$node" --test --test-reporter=tap "${options[@]}" "$@"

#!/usr/bin/env bash
# Usage: run.sh FUZZER SEEDS CORPUS ARTIFACTS
# Runs one picture-loader fuzzer for FUZZ_SECONDS (default 5, the few seconds of scripts/test;
# scripts/fuzz asks for more), from the seed pictures in SEEDS and the corpus it has grown in
# CORPUS, in a working folder of its own (the BMP fuzzer writes each input there as a file).
# An input that crashes, leaks, hangs or draws a sanitizer report is kept in ARTIFACTS, the
# fuzzer stops with a non-zero status, and this says where the input is. The sanitizers'
# settings come from the test's environment (tests/fuzz/CMakeLists.txt).
set -euo pipefail
fuzzer=$1 seeds=$2 corpus=$3 artifacts=$4
seconds=${FUZZ_SECONDS:-5}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "FUZZ_SECONDS must be a number of seconds" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus" "$artifacts"
name=$(basename "$fuzzer")
echo "Fuzzing $name for $seconds s"
status=0
(cd "$work" && "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=4096 -malloc_limit_mb=4096 -artifact_prefix="$artifacts/$name-" \
    -print_final_stats=1 "$corpus" "$seeds") 2>&1 | tee "$work/log" || status=$?
if ((status != 0)); then
    echo "$name failed (status $status); the input that caused it:" >&2
    sed -n 's/.*Test unit written to /  /p' "$work/log" >&2
fi
exit "$status"

#!/bin/sh
# Usage: allotted_display.sh COMMAND...
# Runs COMMAND on the virtual X server that ctest allotted to its test: scripts/test lists its
# servers in a resource file and each test asks for one (RESOURCE_GROUPS displays:1), which
# ctest names as CTEST_RESOURCE_GROUP_0_DISPLAYS="id:NUMBER,slots:1". Without an allotment
# COMMAND runs on $DISPLAY. The GoogleTest programs' own main does the same for them
# (harness/main.cpp); this is for the tests that run something else (the fuzzers, node).
case ${CTEST_RESOURCE_GROUP_0_DISPLAYS:-} in
id:*)
    display=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:}
    DISPLAY=:${display%%,*}
    export DISPLAY
    ;;
esac
exec "$@"

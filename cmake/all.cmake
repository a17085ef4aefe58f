# The whole test run (the preset "all", which scripts/test uses): a project of its own in
# build-all/ that builds the trees of the PARTS side by side and then runs all their tests in
# one ctest run. Ninja starts every tree's build at once, each tree's own Ninja keeps the
# processor busy, and CTest runs the tests of all of them side by side (each on a display of
# its own, as in any tree), the longest first. Ninja's log (build-all/.ninja_log) holds how
# long each tree's build took, and CTest's label summary how long each part's tests took.
#
#   PARTS   the parts to build and test: normal, sanitize (with its fuzzers), web, windows
#           (its tests are the normal tree's, against this tree's zip)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/presets.cmake)

set(known normal sanitize web windows)
foreach(part IN LISTS PARTS)
    if(NOT part IN_LIST known)
        message(FATAL_ERROR "PARTS: unknown part ${part} (known: ${known})")
    endif()
endforeach()

# What each tree builds here: all it builds by default, and the browser tests' npm packages.
# The normal tree builds everything the web and Windows trees' tests take from it, so those
# trees do not build in it themselves (two builds at once in one folder would clash).
set(build_normal normal)
set(build_sanitize sanitize)
set(build_web web all browser_test_packages)
set(build_windows windows all)
if("windows" IN_LIST PARTS)
    # The normal tree tests the Windows tree's zip.
    preset_binary_dir(windows windows_dir)
    list(APPEND build_normal "-DWINDOWS_ZIP=${windows_dir}/gl-examples-windows-x64.zip")
else()
    list(APPEND build_normal "-DWINDOWS_ZIP=")
endif()

# Every part's tests, in this one run; the Windows tests are among the normal tree's.
set(parts_tests ${CMAKE_BINARY_DIR}/parts_tests.cmake)
file(WRITE ${parts_tests} "# The tests of the trees of the parts: ${PARTS}\n")
foreach(part IN LISTS PARTS)
    add_custom_target(build-${part} ALL
        COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/build_tree.cmake ${build_${part}}
        WORKING_DIRECTORY ${PRESETS_SOURCE_DIR}
        COMMENT "Building the ${part} tree"
        VERBATIM)
    if(NOT part STREQUAL "windows")
        preset_binary_dir(${part} dir)
        file(APPEND ${parts_tests} "subdirs(\"${dir}\")\n")
    endif()
endforeach()

# As in every tree (see the top CMakeLists.txt): the displays that scripts/test lists.
set(CTEST_RESOURCE_SPEC_FILE "\$ENV{XVFB_RESOURCES}")
enable_testing()
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${parts_tests})

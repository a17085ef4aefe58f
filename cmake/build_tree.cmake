# Usage: cmake -P cmake/build_tree.cmake BUILD_PRESET [-DNAME=VALUE...] [TARGET...]
# Configures the tree of BUILD_PRESET with its configure preset (and the settings given), then
# builds it with BUILD_PRESET: the preset's targets, or the TARGETs given. The scripts and the
# whole test run (cmake/all.cmake) build every tree this way.
#
# It configures every time, as a user's `cmake --preset` would: a build alone re-runs CMake
# only when a CMake file changed, and so would miss a package installed since (Wine, which
# the Windows tests need). Its messages are shown only when it fails; warnings always show.
include(${CMAKE_CURRENT_LIST_DIR}/presets.cmake)

if(CMAKE_ARGC LESS 4)
    message(FATAL_ERROR "usage: cmake -P cmake/build_tree.cmake BUILD_PRESET [-DNAME=VALUE...] [TARGET...]")
endif()
set(build_preset ${CMAKE_ARGV3})
set(settings)
set(targets)
math(EXPR last "${CMAKE_ARGC} - 1")
if(last GREATER_EQUAL 4)
    foreach(i RANGE 4 ${last})
        if(CMAKE_ARGV${i} MATCHES "^-D")
            # A list value (-DPARTS=normal;web) stays one argument.
            string(REPLACE ";" "\\;" setting "${CMAKE_ARGV${i}}")
            list(APPEND settings "${setting}")
        else()
            list(APPEND targets "${CMAKE_ARGV${i}}")
        endif()
    endforeach()
endif()

preset_configure_of(${build_preset} configure_preset)
execute_process(COMMAND ${CMAKE_COMMAND} --preset ${configure_preset} ${settings}
                WORKING_DIRECTORY ${PRESETS_SOURCE_DIR}
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message("${output}")
    message(FATAL_ERROR "configuring with the preset ${configure_preset} failed")
endif()

if(targets)
    set(targets --target ${targets})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${build_preset} ${targets}
                WORKING_DIRECTORY ${PRESETS_SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building with the preset ${build_preset} failed")
endif()

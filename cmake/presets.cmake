# What CMakePresets.json says of a preset, for the code that needs to know where another
# configuration lives: the whole test run (cmake/all.cmake), a tree whose tests run what
# another tree built (the web and Windows trees run the normal tree's programs), and the
# scripts. The presets are the one place that names the build folders.
#
#   include(presets.cmake)
#   preset_binary_dir(NAME OUT)          the build folder of configure preset NAME
#   preset_cache_variable(NAME VAR OUT)  the value that configure preset NAME gives VAR
#   preset_configure_of(NAME OUT)        the configure preset of build preset NAME
#
#   cmake -P cmake/presets.cmake NAME [VAR|toolchainFile]
#       prints the build folder of configure preset NAME, the value it gives the cache
#       variable VAR, or its toolchain file

set(PRESETS_FILE ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json)
get_filename_component(PRESETS_FILE ${PRESETS_FILE} ABSOLUTE)
get_filename_component(PRESETS_SOURCE_DIR ${PRESETS_FILE} DIRECTORY)

# preset_field(KIND NAME FIELD OUT): FIELD of the preset NAME among KIND (configurePresets,
# buildPresets, ...), from the preset itself or, where it has none, from those it inherits;
# OUT is empty when none of them has it.
function(preset_field kind name field out)
    file(READ ${PRESETS_FILE} json)
    string(JSON count LENGTH "${json}" ${kind})
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON this GET "${json}" ${kind} ${i} name)
        if(NOT this STREQUAL name)
            continue()
        endif()
        string(JSON value ERROR_VARIABLE missing GET "${json}" ${kind} ${i} ${field})
        if(NOT missing)
            set(${out} "${value}" PARENT_SCOPE)
            return()
        endif()
        string(JSON parents ERROR_VARIABLE missing GET "${json}" ${kind} ${i} inherits)
        if(NOT missing)
            string(JSON type TYPE "${json}" ${kind} ${i} inherits)
            if(type STREQUAL "STRING")
                set(parents "[\"${parents}\"]")
            endif()
            string(JSON parent_count LENGTH "${parents}")
            math(EXPR parent_last "${parent_count} - 1")
            foreach(j RANGE ${parent_last})
                string(JSON parent GET "${parents}" ${j})
                preset_field(${kind} ${parent} "${field}" value)
                if(NOT value STREQUAL "")
                    set(${out} "${value}" PARENT_SCOPE)
                    return()
                endif()
            endforeach()
        endif()
        set(${out} "" PARENT_SCOPE)
        return()
    endforeach()
    message(FATAL_ERROR "CMakePresets.json has no ${kind} entry named ${name}")
endfunction()

# The two macros that paths in the presets use; the others are not expanded here.
function(preset_expand name value out)
    string(REPLACE "\${sourceDir}" "${PRESETS_SOURCE_DIR}" value "${value}")
    string(REPLACE "\${presetName}" "${name}" value "${value}")
    if(value MATCHES "\\$")
        message(FATAL_ERROR "the preset ${name} uses a macro that cmake/presets.cmake does not expand: ${value}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(preset_binary_dir name out)
    preset_field(configurePresets ${name} binaryDir dir)
    if(dir STREQUAL "")
        message(FATAL_ERROR "the configure preset ${name} names no binaryDir")
    endif()
    preset_expand(${name} "${dir}" dir)
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

function(preset_cache_variable name variable out)
    preset_field(configurePresets ${name} "cacheVariables;${variable}" value)
    preset_expand(${name} "${value}" value)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(preset_configure_of name out)
    preset_field(buildPresets ${name} configurePreset configure)
    set(${out} "${configure}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(CMAKE_ARGC EQUAL 4)
        preset_binary_dir(${CMAKE_ARGV3} value)
    elseif(CMAKE_ARGC EQUAL 5 AND CMAKE_ARGV4 STREQUAL "toolchainFile")
        preset_field(configurePresets ${CMAKE_ARGV3} toolchainFile value)
        preset_expand(${CMAKE_ARGV3} "${value}" value)
    elseif(CMAKE_ARGC EQUAL 5)
        preset_cache_variable(${CMAKE_ARGV3} ${CMAKE_ARGV4} value)
    else()
        message(FATAL_ERROR "usage: cmake -P cmake/presets.cmake PRESET [VARIABLE|toolchainFile]")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
endif()

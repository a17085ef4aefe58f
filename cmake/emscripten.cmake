# The web edition's toolchain (the presets web and bench-web): Emscripten's own toolchain file,
# from the Emscripten whose emcc is on the PATH, as emcmake would give it. Debian keeps
# Emscripten in /usr/share/emscripten (3.1.6 on Debian 12, 3.1.69 on Debian 13), with emcc on
# the PATH a link to a wrapper there; other installations keep emcc beside the file's folder.
find_program(EMSCRIPTEN_EMCC emcc)
if(NOT EMSCRIPTEN_EMCC)
    message(FATAL_ERROR "no emcc on the PATH: the web edition needs Emscripten "
                        "(scripts/web installs it on Debian)")
endif()
file(REAL_PATH "${EMSCRIPTEN_EMCC}" emscripten_emcc)
get_filename_component(emscripten_beside "${emscripten_emcc}" DIRECTORY)
set(emscripten_toolchain)
foreach(root "${emscripten_beside}" /usr/share/emscripten /usr/lib/emscripten "$ENV{EMSCRIPTEN}")
    if(root AND EXISTS "${root}/cmake/Modules/Platform/Emscripten.cmake")
        set(emscripten_toolchain "${root}/cmake/Modules/Platform/Emscripten.cmake")
        break()
    endif()
endforeach()
if(NOT emscripten_toolchain)
    message(FATAL_ERROR "no Emscripten toolchain file (cmake/Modules/Platform/Emscripten.cmake) "
                        "beside ${emscripten_emcc} nor in /usr/share/emscripten: set EMSCRIPTEN "
                        "to the folder of Emscripten's emcc.py")
endif()
include("${emscripten_toolchain}")

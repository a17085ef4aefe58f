# The web edition's toolchain (the presets web and bench-web): Emscripten's own toolchain file,
# from the Emscripten whose emcc is on the PATH, as emcmake would give it. Debian keeps
# Emscripten in /usr/share/emscripten (3.1.6 on Debian 12, 3.1.69 on Debian 13) with emcc a
# link to a wrapper there; other installations keep the file beside their emcc too.
find_program(EMSCRIPTEN_EMCC emcc)
if(NOT EMSCRIPTEN_EMCC)
    message(FATAL_ERROR "no emcc on the PATH: the web edition needs Emscripten (scripts/web installs it on Debian)")
endif()
file(REAL_PATH "${EMSCRIPTEN_EMCC}" emscripten_emcc)
get_filename_component(emscripten_root "${emscripten_emcc}" DIRECTORY)
set(emscripten_toolchain "${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${emscripten_toolchain}")
    message(FATAL_ERROR "no Emscripten toolchain file beside ${emscripten_emcc}: looked for ${emscripten_toolchain}")
endif()
include("${emscripten_toolchain}")

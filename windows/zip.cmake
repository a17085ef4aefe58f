# Packs the Windows zip (windows/CMakeLists.txt). The same commit gives the same bytes: the
# files in a fixed order, each with the commit's time and fixed permissions, and no extra fields
# (zip -X), which would carry the build's own times and owner.
#   cmake -D ZIP=... -D ZIP_COMMAND=... -D RUN_DIR=... -D README=... -D STAGE=...
#         -D SOURCE_DIR=... -P zip.cmake
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no commit time to give the zip's files (set SOURCE_DATE_EPOCH)")
endif()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
set(files README.txt zantrel.exe quorvel.exe brixano.exe glass.bmp wood.bmp timao.bmp Target.tga)
# Windows' own Notepad has read plain newlines only since 2018.
file(READ ${README} readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${STAGE}/README.txt "${readme}")
foreach(file IN LISTS files)
    if(NOT file STREQUAL "README.txt")
        file(COPY_FILE ${RUN_DIR}/${file} ${STAGE}/${file})
    endif()
    list(APPEND staged ${STAGE}/${file})
endforeach()
file(CHMOD ${staged} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND touch -d @${epoch} ${staged} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_COMMAND} -X -D -q ${ZIP} ${files}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Wrote ${ZIP}")

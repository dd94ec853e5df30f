# Compares a lesson program assembled in the build tree with the committed one
# and writes STAMP when they are equal; otherwise the build stops, naming both.
# Usage: cmake -DASSEMBLED=... -DCOMMITTED=... -DSTAMP=... -P check_lesson.cmake
if(NOT EXISTS ${COMMITTED})
  message(FATAL_ERROR "${COMMITTED} is missing; the assembled program is ${ASSEMBLED}")
endif()
file(SHA256 ${ASSEMBLED} assembled)
file(SHA256 ${COMMITTED} committed)
if(NOT assembled STREQUAL committed)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "${COMMITTED} is not its assembled source (${ASSEMBLED}).\n"
    "If the source was changed on purpose, copy the assembled program over it; a program of "
    "your own under that name belongs in a folder of its own (make run uses ~/cpusim).")
endif()
get_filename_component(folder ${STAMP} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${STAMP} "${assembled}\n")

# cmake -DFOLDER=<folder> -P CheckSystemCalls.cmake
# Fails when a source file under FOLDER calls the system itself: includes a
# Linux or POSIX system header, or names a file of /proc or /sys. Those
# calls live in os/, the one place for each.
set(headers "unistd|fcntl|dirent|poll|syscall|spawn|mntent|pwd|grp|termios|dlfcn|sched|libudev|blkid/blkid")
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(found "")
foreach(f ${files})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<((${headers})\\.h|(sys|linux|asm)/[^>]*)>|\"/(proc|sys)/")
  foreach(hit ${hits})
    string(STRIP "${hit}" hit)
    string(APPEND found "\n  ${f}: ${hit}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${FOLDER} calls the system outside os/ (give os/ the call and use it):${found}")
endif()

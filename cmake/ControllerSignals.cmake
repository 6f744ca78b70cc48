# cmake -DFOLDERS=<folder>|<folder>... -P cmake/ControllerSignals.cmake
#   fails when a source under the folders emits a scene controller's signal
#   itself (`emit mScene->…`): the controllers announce through their own
#   methods, so only a controller emits its signals.
string(REPLACE "|" ";" folders "${FOLDERS}")
set(found "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${folder}/*.cpp ${folder}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "emit +[A-Za-z_]*[Ss]cene[A-Za-z_]*(\\(\\))? *(->|\\.)")
    # A hit is reported by its file; a line's own semicolons would split a list.
    if(lines)
      string(APPEND found "\n${source}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "A scene controller's signal emitted outside the controller in:${found}")
endif()

# cmake -DQML=<folder> -DCHECK=<file> -P cmake/QmlWrites.cmake
#   fails when the controller properties that the pages under <folder>
#   assign themselves are not the list between the "pages write" marks of
#   <file>, one `Controller.nName` a line.
file(GLOB_RECURSE sources ${QML}/*.qml ${QML}/*.js)
set(written "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "SceneController\\.n[A-Za-z]+ *=[^=]")
  foreach(line ${lines})
    string(REGEX MATCHALL "(Update)?SceneController\\.n[A-Za-z]+ *=[^=]" hits "${line}")
    foreach(hit ${hits})
      string(REGEX REPLACE " *=.*" "" hit "${hit}")
      list(APPEND written ${hit})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES written)
list(SORT written)

file(READ ${CHECK} text)
string(FIND "${text}" "<!-- pages write: begin -->" begin)
string(FIND "${text}" "<!-- pages write: end -->" end)
if(begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "${CHECK} has no \"pages write\" marks")
endif()
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${text}" ${begin} ${length} block)
string(REGEX MATCHALL "`(Update)?SceneController\\.n[A-Za-z]+`" listed "${block}")
string(REPLACE "`" "" listed "${listed}")
list(REMOVE_DUPLICATES listed)
list(SORT listed)

if(NOT written STREQUAL listed)
  set(missing ${written})
  list(REMOVE_ITEM missing ${listed} "")
  set(stale ${listed})
  list(REMOVE_ITEM stale ${written} "")
  message(FATAL_ERROR "The pages' own writes of ${CHECK} are out of date.\n"
                      "Written by a page but not listed: ${missing}\n"
                      "Listed but written by no page: ${stale}")
endif()

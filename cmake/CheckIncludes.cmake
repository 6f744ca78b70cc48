# cmake -DFOLDER=<folder> -DFORBIDDEN=<folder>[|<folder>...] -P CheckIncludes.cmake
# Fails when a source file under FOLDER includes a header of a FORBIDDEN
# folder: the layers below may not reach up into those above them.
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(found "")
foreach(f ${files})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${FORBIDDEN})/")
  foreach(hit ${hits})
    string(STRIP "${hit}" hit)
    string(APPEND found "\n  ${f}: ${hit}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${FOLDER} may not include from ${FORBIDDEN}:${found}")
endif()

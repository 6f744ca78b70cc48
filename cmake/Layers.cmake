# The layers of the program, lowest first. A folder's sources may include
# the headers of its own folder and of the folders listed for it, and
# nothing else of the program; orvando_layer() makes the build fail on any
# other include. docs/ARCHITECTURE.md shows this table (the test
# "architecture_layer_table" keeps the two the same).
#
#   folder       may include
set(ORVANDO_LAYER_os          "")
set(ORVANDO_LAYER_foundation  "os")
set(ORVANDO_LAYER_events      "foundation;os")
set(ORVANDO_LAYER_server      "events;foundation;os")
set(ORVANDO_LAYER_platform    "server;events;foundation;os")
set(ORVANDO_LAYER_scene       "platform;server;events;foundation;os")
set(ORVANDO_LAYER_managers    "scene;platform;server;events;foundation;os")
set(ORVANDO_LAYER_app         "managers;scene;platform;server;events;foundation;os")
set(ORVANDO_LAYER_selfupdater "platform;server;events;foundation;os")
set(ORVANDO_LAYER_tools       "")
set(ORVANDO_LAYER_Resource    "")
set(ORVANDO_LAYER_translations "")
set(ORVANDO_LAYERS os foundation events server platform scene managers app selfupdater tools Resource translations)

# orvando_layer(<target> [<layer>])
# Checks, before <target> builds, that the calling folder includes only
# what its layer allows: the folder's own name, or <layer> for a folder
# below a layer's top (tools/update-server is of the layer tools).
function(orvando_layer target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(ARGC GREATER 1)
    set(folder ${ARGV1})
  endif()
  if(NOT folder IN_LIST ORVANDO_LAYERS)
    message(FATAL_ERROR "${folder} is no layer of cmake/Layers.cmake")
  endif()
  set(forbidden "")
  foreach(other ${ORVANDO_LAYERS})
    if(NOT other STREQUAL folder AND NOT other IN_LIST ORVANDO_LAYER_${folder})
      list(APPEND forbidden ${other})
    endif()
  endforeach()
  orvando_forbid_includes(${target} ${forbidden})
  # System calls live in os/ alone: any other folder that includes a Linux
  # header or names a file of /proc or /sys fails the build.
  if(NOT folder STREQUAL "os")
    add_custom_target(${target}_system_calls
      COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckSystemCalls.cmake
      COMMENT "Checking that ${target} calls the system only through os/"
      VERBATIM)
    add_dependencies(${target} ${target}_system_calls)
  endif()
endfunction()

# The table of docs/ARCHITECTURE.md, as Markdown rows.
function(orvando_layer_table out)
  set(text "| folder | may include |\n|---|---|\n")
  foreach(folder ${ORVANDO_LAYERS})
    set(allowed "${ORVANDO_LAYER_${folder}}")
    if(allowed STREQUAL "")
      set(allowed "(nothing of the program)")
    else()
      list(JOIN allowed ", " allowed)
    endif()
    string(APPEND text "| ${folder}/ | ${allowed} |\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

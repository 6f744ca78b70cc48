# cmake -P cmake/LayerTable.cmake            prints the layer table
# cmake -DCHECK=<file> -P cmake/LayerTable.cmake
#   fails when the table between the "layer table" marks of <file> is not
#   the one cmake/Layers.cmake declares.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
orvando_layer_table(table)
if(NOT DEFINED CHECK)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${table}")
  return()
endif()
file(READ ${CHECK} text)
string(FIND "${text}" "<!-- layer table: begin -->\n" begin)
string(FIND "${text}" "<!-- layer table: end -->" end)
if(begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "${CHECK} has no layer table marks")
endif()
math(EXPR from "${begin} + 28")
math(EXPR length "${end} - ${from}")
string(SUBSTRING "${text}" ${from} ${length} written)
if(NOT written STREQUAL table)
  message(FATAL_ERROR "The layer table of ${CHECK} is not the one of cmake/Layers.cmake. "
                      "Put this in its place (cmake -P cmake/LayerTable.cmake prints it):\n${table}")
endif()

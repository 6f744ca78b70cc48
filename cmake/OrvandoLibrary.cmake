# orvando_library(NAME <target> [DEPS ...] [EXCLUDE <subfolder>...])
# Builds every .cpp under the calling folder (recursively) into one static
# library whose headers are included relative to the project root. The
# EXCLUDE subfolders hold programs of their own (build-time generators).
function(orvando_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|qrc)$")
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${ARG_NAME} STATIC ${srcs})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    # A folder that has no sources yet is an interface library.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orvando_tests(LIBS ...)
# Every test_*.cpp under the calling folder (recursively) becomes one
# GoogleTest program named after its path (tests/server/inf/test_x.cpp is
# server_inf_test_x), linked against LIBS and the .cpp files of the folder's
# support/ subfolder. A file <name>.cmake next to a test may add settings
# for the target ${test_target}, and append test properties to
# ${test_properties}. Tests that mount drives run side by side: each test
# process has a sandbox of its own, and only the loop drives whose images
# lie in it (or that it names) count as its removable drives. A program
# whose tests take minutes sets a COST, so that ctest starts it first
# even on a clean tree that has no timings yet.
# orvando_test_label(<target> <folder> <out>)
# The ctest label of a test program: "journey" for the journeys through the
# real window, "integration" for a test that runs the local update server,
# nginx or a loop drive, "unit" for the rest (ctest -L unit is the quick
# set). A test's <name>.cmake may set test_label itself.
function(orvando_test_label target folder out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(srcs ${target} SOURCES)
  if(folder MATCHES "^journeys")
    set(label journey)
  elseif("${libs}" MATCHES "orvando_testsupport_(server|drives|nginx)|orvando_update_server_harness")
    set(label integration)
  else()
    set(label unit)
  endif()
  set(${out} ${label} PARENT_SCOPE)
endfunction()

function(orvando_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    get_filename_component(tdir ${t} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${tdir})
    string(REPLACE "/" "_" rel "${rel}")
    set(test_target ${rel}_${name})
    add_executable(${test_target} ${t} ${support})
    target_link_libraries(${test_target} PRIVATE ${ARG_LIBS} orvando_testsupport GTest::gtest GTest::gmock)
    set(test_properties "")
    set(test_label "")
    if(EXISTS ${tdir}/${name}.cmake)
      include(${tdir}/${name}.cmake)
    endif()
    if(test_label STREQUAL "")
      orvando_test_label(${test_target} ${rel} test_label)
    endif()
    list(APPEND test_properties LABELS ${test_label})
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      # One variable only: the discovery passes a list on as separate
      # properties. The test entry point pins the Qt platform itself.
      PROPERTIES ENVIRONMENT "ORVANDO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 ${test_properties}
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# orvando_quick_tests(<runner> <name prefix> <folder> [ENVIRONMENT var=value...])
# One test per tst_*.qml file of <folder>, named <name prefix><file name>
# and run by the Qt Quick Test program <runner>, offscreen with software
# rendering.
function(orvando_quick_tests runner prefix folder)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(environment QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ${ARG_ENVIRONMENT})
  file(GLOB qml_tests CONFIGURE_DEPENDS ${folder}/tst_*.qml)
  foreach(t ${qml_tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME ${prefix}${name} COMMAND ${runner} -input ${t})
    set_tests_properties(${prefix}${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300 LABELS unit)
  endforeach()
endfunction()

# orvando_qrc(<qrc file> <prefix> <alias|path> ...)
# Writes a resource list (only when its text changes) naming each path
# under its alias below the prefix.
function(orvando_qrc qrc prefix)
  set(text "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 alias)
    list(GET parts 1 path)
    string(APPEND text "    <file alias=\"${alias}\">${path}</file>\n")
  endforeach()
  string(APPEND text "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${text}")
endfunction()

# orvando_forbid_includes(<target> <folder>...)
# Before <target> builds, checks that no source under the calling folder
# includes a header of the given folders.
function(orvando_forbid_includes target)
  list(JOIN ARGN "|" forbidden)
  add_custom_target(${target}_includes
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DFORBIDDEN=${forbidden}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that ${target} includes nothing of ${ARGN}"
    VERBATIM)
  add_dependencies(${target} ${target}_includes)
endfunction()

# orvando_rcc(<source file> <resource name> <qrc file> <file it holds> ...)
# Compiles a resource list into a source file whose resources are
# registered with Q_INIT_RESOURCE(<resource name>); it is made again when
# the list or one of the files changes.
function(orvando_rcc cpp name qrc)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt5::rcc --name ${name} --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${ARGN} VERBATIM)
endfunction()

# orvando_big_resource(<target> <resource name> <qrc file> <file it holds> ...)
# A static library <target> holding a large resource list in rcc's
# two-pass form: the data goes straight into an object file instead of a
# C++ array that takes the compiler a gigabyte and more to build. The
# resources are registered with Q_INIT_RESOURCE(<resource name>).
function(orvando_big_resource target name qrc)
  set(pass1 ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}_pass1.cpp)
  add_custom_command(OUTPUT ${pass1}
    COMMAND Qt5::rcc --name ${name} --pass 1 --output ${pass1} ${qrc}
    DEPENDS ${qrc} ${ARGN} VERBATIM)
  add_library(${target}_pass1 OBJECT ${pass1})
  set_target_properties(${target}_pass1 PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(${target}_pass1 PRIVATE Qt5::Core)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND Qt5::rcc --name ${name} --pass 2 --temp $<TARGET_OBJECTS:${target}_pass1>
            --output ${object} ${qrc}
    DEPENDS ${target}_pass1 $<TARGET_OBJECTS:${target}_pass1> ${ARGN} VERBATIM)
  add_library(${target} STATIC ${object})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${target} PUBLIC Qt5::Core)
endfunction()

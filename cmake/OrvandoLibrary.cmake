# orvando_library(NAME <target> [DEPS ...])
# Builds every .cpp under the calling folder (recursively) into one static
# library whose headers are included relative to the project root.
function(orvando_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${ARG_NAME} STATIC ${srcs})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# orvando_tests(LIBS ...)
# Every test_*.cpp in the calling folder becomes one GoogleTest program
# named <folder>_<file>, linked against LIBS. A file <name>.cmake next to a
# test may add further settings for the target ${test_target}.
function(orvando_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(test_target ${folder}_${name})
    add_executable(${test_target} ${t} ${support})
    target_link_libraries(${test_target} PRIVATE ${ARG_LIBS} orvando_testsupport GTest::gtest GTest::gmock)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
      include(${CMAKE_CURRENT_SOURCE_DIR}/${name}.cmake)
    endif()
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;ORVANDO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

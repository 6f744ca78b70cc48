# Every fuzz target's source goes into the replay program; the list of names
# tells the test which folders to replay.
include(${PROJECT_SOURCE_DIR}/fuzz/targets.cmake)
foreach(name ${ORVANDO_FUZZ_TARGETS})
  target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/targets/${name}.cpp)
endforeach()
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/FuzzSupport.cpp)
list(JOIN ORVANDO_FUZZ_TARGETS "," fuzz_names)
target_compile_definitions(${test_target} PRIVATE ORVANDO_FUZZ_TARGET_NAMES="${fuzz_names}")

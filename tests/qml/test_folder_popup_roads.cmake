target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/os/drives/support/LoopDrive.cpp)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(${test_target} PROPERTIES AUTOMOC ON)
list(APPEND test_properties RESOURCE_LOCK drives)

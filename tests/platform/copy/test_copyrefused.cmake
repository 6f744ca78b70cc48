target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support/CopyRecorder.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/os/drives/support/LoopDrive.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
list(APPEND test_properties RESOURCE_LOCK drives)

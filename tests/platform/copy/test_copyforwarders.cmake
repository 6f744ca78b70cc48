target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support/CopyRecorder.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/support/FakeFiles.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR})

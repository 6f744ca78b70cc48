target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support/CopyRecorder.cpp)
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)

target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/os/drives/support/LoopDrive.cpp)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
list(APPEND test_properties RESOURCE_LOCK drives)

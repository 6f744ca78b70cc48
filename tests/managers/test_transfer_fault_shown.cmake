target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)

target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
add_dependencies(${test_target} Vantrel Orvando orvando_next_version orvando_needs_missing_library)
list(APPEND test_properties TIMEOUT 900 COST 60)
# A small drive for the download folder of the full-disk case.
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)

target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
add_dependencies(${test_target} Vantrel Orvando orvando_next_version orvando_needs_missing_library)
list(APPEND test_properties TIMEOUT 900)

target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
# The program runs from an installation's program folder, as Orvando does.
set_target_properties(${test_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_CURRENT_BINARY_DIR}/unreplaceable_install/package)

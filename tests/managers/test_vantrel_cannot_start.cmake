target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
# The program runs from an installation's program folder that holds no
# Vantrel.
set_target_properties(${test_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_CURRENT_BINARY_DIR}/no_vantrel_install/package)

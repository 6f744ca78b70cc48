# The drive lookup is exercised with the real version-file reader.
target_link_libraries(${test_target} PRIVATE orvando_server)

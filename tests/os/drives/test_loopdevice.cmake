target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)

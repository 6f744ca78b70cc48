target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives ZLIB::ZLIB)
list(APPEND test_properties RESOURCE_LOCK drives)

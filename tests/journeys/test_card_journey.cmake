# The journeys' card is an image on a loop device.
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
target_link_libraries(${test_target} PRIVATE ZLIB::ZLIB)
list(APPEND test_properties TIMEOUT 900)

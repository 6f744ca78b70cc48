# The journeys' cards and sticks are images on loop devices.
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
list(APPEND test_properties RESOURCE_LOCK drives TIMEOUT 1800)

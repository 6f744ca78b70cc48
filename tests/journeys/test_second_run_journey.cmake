# The journeys' cards and sticks are images on loop devices.
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
list(APPEND test_properties TIMEOUT 1800 COST 40)

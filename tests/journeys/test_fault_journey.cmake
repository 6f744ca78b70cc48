# The download waits out its retries before the network error: several
# minutes in all. The card journey mounts an exFAT drive of its own.
target_link_libraries(${test_target} PRIVATE orvando_testsupport_drives)
target_link_libraries(${test_target} PRIVATE ZLIB::ZLIB)
list(APPEND test_properties TIMEOUT 1200 COST 40)

# The journey's SD card is an image on a loop device.
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/os/drives/support/LoopDrive.cpp)
target_link_libraries(${test_target} PRIVATE ZLIB::ZLIB)
list(APPEND test_properties RESOURCE_LOCK drives TIMEOUT 900)

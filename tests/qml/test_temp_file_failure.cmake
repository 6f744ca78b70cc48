target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/managers/support/ManagerRig.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/os/drives/support/LoopDrive.cpp)
list(APPEND test_properties RESOURCE_LOCK drives)

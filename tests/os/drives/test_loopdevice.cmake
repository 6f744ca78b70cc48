target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support/LoopDrive.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
list(APPEND test_properties RESOURCE_LOCK drives)

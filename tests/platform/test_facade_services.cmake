target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
include(${CMAKE_CURRENT_LIST_DIR}/archive/support/support.cmake)

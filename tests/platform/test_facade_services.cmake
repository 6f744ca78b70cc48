target_link_libraries(${test_target} PRIVATE orvando_update_server_harness)
include(${CMAKE_CURRENT_LIST_DIR}/archive/support/support.cmake)

target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support/RecordingListener.cpp)
target_link_libraries(${test_target} PRIVATE orvando_testsupport_nginx ZLIB::ZLIB)

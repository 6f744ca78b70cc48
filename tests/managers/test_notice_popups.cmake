target_link_libraries(${test_target} PRIVATE orvando_update_server_harness orvando_app Qt5::Quick Qt5::Qml)

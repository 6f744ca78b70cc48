target_link_libraries(${test_target} PRIVATE orvando_testsupport_server orvando_app Qt5::Quick Qt5::Qml)

find_package(Qt5 5.15 REQUIRED COMPONENTS QuickTest)
target_link_libraries(${test_target} PRIVATE Qt5::QuickTest)

target_link_libraries(${test_target} PRIVATE orvando_testsupport_server)
target_compile_definitions(${test_target} PRIVATE WEB_PAGE_PROBE="$<TARGET_FILE:web_page_probe>")
add_dependencies(${test_target} web_page_probe)

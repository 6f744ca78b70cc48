# The newer program the journey's server announces, and the self-updater.
add_dependencies(${test_target} Vantrel orvando_next_version)
target_compile_definitions(${test_target} PRIVATE ORVANDO_NEXT_EXE="$<TARGET_FILE:orvando_next_version>")
list(APPEND test_properties TIMEOUT 900)

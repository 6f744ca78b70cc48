# The newer program the journey's server announces, and the self-updater.
add_dependencies(${test_target} Vantrel Orvando orvando_next_version)
# The journey runs on the installation `cmake --install` makes of this tree.
target_compile_definitions(${test_target} PRIVATE ORVANDO_BUILD_DIR="${CMAKE_BINARY_DIR}")
target_compile_definitions(${test_target} PRIVATE ORVANDO_NEXT_EXE="$<TARGET_FILE:orvando_next_version>")
list(APPEND test_properties TIMEOUT 900)

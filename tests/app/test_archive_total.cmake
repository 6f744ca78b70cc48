include(${PROJECT_SOURCE_DIR}/tests/platform/archive/support/support.cmake)

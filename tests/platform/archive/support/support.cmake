# The helpers shared by the archive tests, added to the test ${test_target}.
target_sources(${test_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

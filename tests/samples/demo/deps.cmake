# The demo tests start engines on the generated demo title with the engine tests' fixture, and
# run the program itself on it.
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/core/EngineFixture.cpp)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/core)
add_dependencies(${test_target} qz32 sample_title)
# One test runs the program's entry in its own process.
target_link_libraries(${test_target} PRIVATE qz32_setup)

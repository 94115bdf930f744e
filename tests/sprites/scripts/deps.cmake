# Script tests start engines on titles they write, with the engine tests' fixture.
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/core/EngineFixture.cpp)
target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/core)
target_link_libraries(${test_target} PRIVATE titlewriter)

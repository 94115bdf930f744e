# Click tests start the engine on titles they write, with the engine tests' fixture.
target_link_libraries(${test_target} PRIVATE titlewriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core/EngineFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core)

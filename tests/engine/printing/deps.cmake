# Printing tests run on the page tests' fixture.
target_link_libraries(${test_target} PRIVATE titlewriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../core/EngineFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../pages/PageFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../core ${CMAKE_CURRENT_LIST_DIR}/../pages)

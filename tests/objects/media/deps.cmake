# Media object tests run on the click tests' fixture with real animations.
target_link_libraries(${test_target} PRIVATE titlewriter aniwriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core/EngineFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages/PageFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../clicks/ClickFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages
                                                  ${CMAKE_CURRENT_LIST_DIR}/../clicks)

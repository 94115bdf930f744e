# Sprite tests build sprite-panel pages with the page tests' fixture and write their frames.
target_link_libraries(${test_target} PRIVATE titlewriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core/EngineFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages/PageFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages)

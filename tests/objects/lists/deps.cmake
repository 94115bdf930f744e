# List tests run on the edit-box tests' fixture (the click tests' page with a glyph font).
target_link_libraries(${test_target} PRIVATE titlewriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core/EngineFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages/PageFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../clicks/ClickFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../editbox/EditBoxFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages
                                                  ${CMAKE_CURRENT_LIST_DIR}/../clicks
                                                  ${CMAKE_CURRENT_LIST_DIR}/../editbox)

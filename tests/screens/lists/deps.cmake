# The title's group collage runs on the list tests' fixture.
target_link_libraries(${test_target} PRIVATE titlewriter)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core/EngineFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages/PageFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../objects/clicks/ClickFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../objects/editbox/EditBoxFixture.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/../../objects/lists/ListFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../engine/core
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../engine/pages
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../objects/clicks
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../objects/editbox
                                                  ${CMAKE_CURRENT_LIST_DIR}/../../objects/lists)

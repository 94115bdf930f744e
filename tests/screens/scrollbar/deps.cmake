# The title's scroll bar is tested on the click tests' page.
include(${CMAKE_CURRENT_LIST_DIR}/../../objects/clicks/deps.cmake)
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../objects/clicks/ClickFixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../objects/clicks)

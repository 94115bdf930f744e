# The start-up tests start the engine on a title they write.
target_link_libraries(${test_target} PRIVATE titlewriter)

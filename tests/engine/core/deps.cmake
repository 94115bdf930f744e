# Engine tests build the titles they need.
target_link_libraries(${test_target} PRIVATE titlewriter)
# ... and the animations.
target_link_libraries(${test_target} PRIVATE aniwriter)

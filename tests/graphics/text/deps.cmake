# The text tests write their style tables and font lists with the title writer.
target_link_libraries(${test_target} PRIVATE titlewriter)

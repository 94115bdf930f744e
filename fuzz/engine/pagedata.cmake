# The page-data target writes the title around its input with the title writer.
target_link_libraries(${fuzz_target} PRIVATE titlewriter)

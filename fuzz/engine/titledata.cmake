# Title data carries script data, which the script system reads.
target_link_libraries(${fuzz_target} PRIVATE sprites)

# The page benchmark writes its title and pictures with the title writer.
target_link_libraries(${bench_target} PRIVATE titlewriter)

# The collage is loaded from a record the title writer makes.
target_link_libraries(${bench_target} PRIVATE titlewriter)

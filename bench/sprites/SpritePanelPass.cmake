# The pass runs the engine on a title the title writer makes, with the objects' classes.
target_link_libraries(${bench_target} PRIVATE titlewriter objects shell)

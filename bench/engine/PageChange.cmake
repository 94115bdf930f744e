# The change runs the engine on a title the title writer makes, with the objects' classes and the script system.
target_link_libraries(${bench_target} PRIVATE titlewriter objects sprites shell)

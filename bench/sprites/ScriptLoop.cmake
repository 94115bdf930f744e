# The loop is compiled with the title writer's script assembler.
target_link_libraries(${bench_target} PRIVATE titlewriter)

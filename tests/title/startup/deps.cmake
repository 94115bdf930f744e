# The start-up tests start the engine on a title they write, wired as the program wires it.
target_link_libraries(${test_target} PRIVATE titlewriter qz32_setup)

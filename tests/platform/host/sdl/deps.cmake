# The SDL tests start a private X server.
target_link_libraries(${test_target} PRIVATE programrun)

# The tests of the built program run qz32 itself on the generated demo title, as its user does,
# and look at its window on a private X server.
add_dependencies(${test_target} qz32 sample_title)
target_link_libraries(${test_target} PRIVATE programrun)
target_compile_definitions(${test_target} PRIVATE QZ32_PROGRAM="$<TARGET_FILE:qz32>"
  QZ32_DEMO_DIR="${PROJECT_BINARY_DIR}/samples/demo")

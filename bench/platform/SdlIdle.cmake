# The idle benchmark runs the program itself on the generated demo title.
add_dependencies(${bench_target} qz32 sample_title)
target_link_libraries(${bench_target} PRIVATE programrun)
target_compile_definitions(${bench_target} PRIVATE QZ32_PROGRAM="$<TARGET_FILE:qz32>"
  QZ32_DEMO_DIR="${PROJECT_BINARY_DIR}/samples/demo")

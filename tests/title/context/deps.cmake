# The title context tests write the title context's block with the title writer.
target_link_libraries(${test_target} PRIVATE titlewriter)
target_compile_definitions(${test_target} PRIVATE QZ32_GLYPH_TABLE="${QZ32_GLYPH_TABLE}")

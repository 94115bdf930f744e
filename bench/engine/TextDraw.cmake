# The text benchmark renders the same characters with FreeType directly, and draws with the
# program's own strip font, whose glyph table the build step wrote.
target_link_libraries(${bench_target} PRIVATE Freetype::Freetype titlewriter)
target_compile_definitions(${bench_target} PRIVATE QZ32_GLYPH_TABLE="${QZ32_GLYPH_TABLE}")

# The title's own display-object classes live in screens/; the title is written in-process.
target_link_libraries(${fuzz_target} PRIVATE screens fuzzseeds aniwriter)

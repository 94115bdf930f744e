# The panel runs on the engine with the objects', sprites' and title's classes, on a title
# written in-process.
target_link_libraries(${fuzz_target} PRIVATE objects shell fuzzseeds)

# The picture decoding benchmark runs giflib beside our GIF reader.
find_package(GIF REQUIRED)
target_link_libraries(${bench_target} PRIVATE GIF::GIF)

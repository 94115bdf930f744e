# The picture tests cross-check against giflib (libgif-dev); without it those checks skip.
find_package(GIF QUIET)
if(GIF_FOUND)
  target_link_libraries(${test_target} PRIVATE GIF::GIF)
  target_compile_definitions(${test_target} PRIVATE QZ32_HAVE_GIFLIB=1)
endif()

# Build hygiene shared by every target of the project.
add_library(quelta_options INTERFACE)
target_compile_options(quelta_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(quelta_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QUELTA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  QUELTA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  QUELTA_VERSION_PATCH=${PROJECT_VERSION_PATCH})
if(QUELTA_WERROR)
  target_compile_options(quelta_options INTERFACE -Werror)
endif()
if(QUELTA_SANITIZE)
  target_compile_options(quelta_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quelta_options INTERFACE -fsanitize=address,undefined)
endif()
if(QUELTA_FUZZ)
  # Everything instrumented for coverage, with both sanitizers; the fuzz targets link libFuzzer.
  target_compile_options(quelta_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quelta_options INTERFACE -fsanitize=address,undefined)
endif()

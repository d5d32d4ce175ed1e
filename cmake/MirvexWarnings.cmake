# Compiler settings for the project's own targets (never for third-party code).
function(mirvex_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wnull-dereference -Wdouble-promotion -Wformat=2)
  if(MIRVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(MIRVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Test and benchmark code is a straight line of calls into the library and GoogleTest's templates:
# in the sanitized test build, optimising it costs about half of the compile time and saves nothing
# when the tests run, so there it builds unoptimised while the library keeps the build type's level.
function(mirvex_test_target_settings target)
  mirvex_target_settings(${target})
  if(MIRVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

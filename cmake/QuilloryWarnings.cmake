# The compiler warnings every C and C++ target of ours builds with (GCC and clang, native and
# em++): link `quillory_warnings` privately. Headers of other libraries come in as SYSTEM includes
# (CMake marks the include folders of imported targets so), so only our own code is judged.
#
# -Wshadow: a name hiding another is a slip waiting to happen.
# -Wconversion: the text engine also runs as 32-bit WebAssembly, where narrowing from 64 bits
#   loses data. -Wno-sign-conversion, because mixing int and size_t in index arithmetic is
#   everywhere and a cast at each place would say nothing.
# -Wformat=2: printf-style formats must be literals.
# -Wimplicit-fallthrough: GCC has it in -Wextra, clang does not.
# -Wnon-virtual-dtor, -Woverloaded-virtual: the stores and host services are virtual interfaces.
# -Wold-style-cast: every cast says what it does (GTK's casting macros stay allowed, since they
#   come from system headers).

option(QUILLORY_WARNINGS_AS_ERRORS "Fail the build on a compiler warning in our own code" OFF)

set(quillory_c_and_cxx_warnings
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wformat=2
  -Wimplicit-fallthrough)
set(quillory_cxx_warnings -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
if(QUILLORY_WARNINGS_AS_ERRORS)
  list(APPEND quillory_c_and_cxx_warnings -Werror)
endif()

add_library(quillory_warnings INTERFACE)
target_compile_options(quillory_warnings INTERFACE
  "$<$<COMPILE_LANGUAGE:C,CXX>:${quillory_c_and_cxx_warnings}>"
  "$<$<COMPILE_LANGUAGE:CXX>:${quillory_cxx_warnings}>")

# Fails the configuration when a target compiled from our sources does not link
# quillory_warnings, so a new target cannot slip past the warnings.
function(quillory_check_warnings_linked directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT "quillory_warnings" IN_LIST links)
        message(FATAL_ERROR "Target ${target} does not link quillory_warnings (see cmake/QuilloryWarnings.cmake)")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    quillory_check_warnings_linked("${subdirectory}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}"
  CALL quillory_check_warnings_linked "${CMAKE_SOURCE_DIR}")

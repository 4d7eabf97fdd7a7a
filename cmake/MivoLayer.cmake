# Helpers that keep the layers apart: each layer is a static library whose include folder is
# visible only to itself and to the layers above it that link it.

set(MIVO_WARNINGS -Wall -Wextra -Werror)

# mivo_layer(<name> [EXCLUDE <regex>...] [DEPS <targets>...])
# Builds every source file under the current folder (subfolders included) into the library
# mivo_<name>; files whose path matches an EXCLUDE pattern are left out (a subfolder that is a
# layer of its own, or the entry points of executables). DEPS are the layers this one includes.
function(mivo_layer name)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|ui|qrc)$")
  if(NOT compiled)
    # A layer that has no code yet still passes its dependencies on.
    add_library(mivo_${name} INTERFACE)
    target_include_directories(mivo_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mivo_${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(mivo_${name} STATIC ${srcs})
  target_include_directories(mivo_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(mivo_${name} PUBLIC ${L_DEPS})
  target_compile_options(mivo_${name} PRIVATE ${MIVO_WARNINGS})
  set_target_properties(mivo_${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
endfunction()

# mivo_executable(<name> SOURCES <files>... DEPS <targets>...)
function(mivo_executable name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  target_link_libraries(${name} PRIVATE ${L_DEPS})
  target_compile_options(${name} PRIVATE ${MIVO_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
endfunction()

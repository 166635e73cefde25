# A header-only library from its Debian package, for `target`: the package's
# CMake target where CMake finds it, else its headers alone (the Windows
# build's compiler is given them, not the rest of /usr/include), with the
# definitions that make the headers the whole library.
#   silinder_header_package(TARGET PACKAGE CMAKE_TARGET FOLDER DEBIAN_PACKAGE [DEFINITIONS...])
function(silinder_header_package target package cmake_target folder debian)
  find_package(${package} QUIET)
  if(${package}_FOUND)
    target_link_libraries(${target} PRIVATE ${cmake_target})
    return()
  endif()
  find_path(SILINDER_${package}_INCLUDE ${folder} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT SILINDER_${package}_INCLUDE)
    message(FATAL_ERROR "${folder} not found: install ${debian}")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/${package}-include)
  file(MAKE_DIRECTORY ${dir})
  get_filename_component(top ${folder} DIRECTORY)
  file(CREATE_LINK ${SILINDER_${package}_INCLUDE}/${top} ${dir}/${top} SYMBOLIC)
  target_include_directories(${target} SYSTEM PRIVATE ${dir})
  if(ARGN)
    target_compile_definitions(${target} PRIVATE ${ARGN})
  endif()
endfunction()

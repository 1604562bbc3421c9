# One static library per area of src/, named mv_<area>. Sources are every
# .cpp in the area's folder; headers are included as "<area>/<file>.h".
function(morvask_area area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${area}/*.cpp")
  add_library(mv_${area} STATIC ${_srcs})
  target_include_directories(mv_${area} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${MORVASK_GENERATED_DIR}")
  target_link_libraries(mv_${area} PUBLIC ${A_DEPS})
endfunction()

# Adds every subfolder of the current source folder that has a CMakeLists.txt.
macro(morvask_add_subfolders)
  file(GLOB _subfolders LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(_sub ${_subfolders})
    if(IS_DIRECTORY "${_sub}" AND EXISTS "${_sub}/CMakeLists.txt")
      add_subdirectory("${_sub}")
    endif()
  endforeach()
endmacro()

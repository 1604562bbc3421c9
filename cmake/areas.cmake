# The areas of src/ in dependency order: an area may use only the areas
# before it, and its DEPS name exactly the areas its files include (the
# layering_check test holds both). A folder that does not exist yet is skipped.
set(MORVASK_AREAS platform common app net scene ui controls lobby hands table tourney account updater)

# One static library per area of src/, named mv_<area>. Sources are every
# .cpp in the area's folder; headers are included as "<area>/<file>.h".
# DEPS: the areas it uses (mv_<area>) and any other libraries.
function(morvask_area area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${area}/*.cpp")
  add_library(mv_${area} STATIC ${_srcs})
  target_include_directories(mv_${area} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${MORVASK_GENERATED_DIR}")
  target_link_libraries(mv_${area} PUBLIC ${A_DEPS})
  # The declared area dependencies, for the layering check.
  set(_areas)
  foreach(_dep ${A_DEPS})
    if(_dep MATCHES "^mv_(.+)$")
      list(APPEND _areas ${CMAKE_MATCH_1})
    endif()
  endforeach()
  string(REPLACE ";" "," _areas "${_areas}")
  set_property(GLOBAL APPEND PROPERTY MORVASK_AREA_DEPS "${area}:${_areas}")
endfunction()

# Writes the declared dependencies of every area to `file` (read by
# cmake/check_layering.cmake): one line "set(AREA_DEPS_<area> <areas>)" each.
function(morvask_write_area_deps file)
  get_property(_all GLOBAL PROPERTY MORVASK_AREA_DEPS)
  set(_text "# Generated: the declared dependencies of each area.\nset(AREA_LIST ${MORVASK_AREAS})\n")
  foreach(_entry ${_all})
    string(REPLACE ":" ";" _parts "${_entry}")
    string(REPLACE "," ";" _parts "${_parts}")
    list(POP_FRONT _parts _area)
    string(REPLACE ";" " " _deps "${_parts}")
    string(APPEND _text "set(AREA_DECLARED_${_area} TRUE)\nset(AREA_DEPS_${_area} ${_deps})\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${_text}")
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

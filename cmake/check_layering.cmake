# The layering check: every file of an area includes headers only of the
# areas its library declares (DEPS), those areas come before it in the area
# order, and every declared area is used.
#
#   cmake -DSOURCE_DIR=<tree> -DDEPS_FILE=<build>/area_deps.cmake -P cmake/check_layering.cmake
#
# DEPS_FILE is written when the build is configured (cmake/areas.cmake); the
# sources are read as they are now.
if(NOT SOURCE_DIR OR NOT DEPS_FILE)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -DDEPS_FILE=<file> -P check_layering.cmake")
endif()
include("${DEPS_FILE}")

set(_errors)
set(_checked 0)
foreach(_area ${AREA_LIST})
  set(_dir "${SOURCE_DIR}/src/${_area}")
  if(NOT IS_DIRECTORY "${_dir}")
    continue()  # an area not built yet
  endif()
  math(EXPR _checked "${_checked} + 1")
  if(NOT AREA_DECLARED_${_area})
    list(APPEND _errors "src/${_area}/ is not built as an area (no morvask_area in its CMakeLists.txt)")
    continue()
  endif()
  list(FIND AREA_LIST ${_area} _own)

  foreach(_dep ${AREA_DEPS_${_area}})
    list(FIND AREA_LIST ${_dep} _pos)
    if(_pos LESS 0)
      list(APPEND _errors "${_area} depends on mv_${_dep}, which is not an area")
    elseif(NOT _pos LESS _own)
      list(APPEND _errors "${_area} depends on ${_dep}, which does not come before it")
    endif()
  endforeach()

  set(_used)
  file(GLOB_RECURSE _files "${_dir}/*.h" "${_dir}/*.hpp" "${_dir}/*.cpp" "${_dir}/*.cc" "${_dir}/*.inc")
  list(SORT _files)
  foreach(_file ${_files})
    file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
    # The project's own headers are included with quotes ("<area>/<file>.h");
    # <...> names system headers, some of which share an area's name (<net/if.h>).
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(_line ${_includes})
      string(REGEX MATCH "\"([A-Za-z0-9_]+)/" _m "${_line}")
      set(_target "${CMAKE_MATCH_1}")
      if(_target STREQUAL _area)
        continue()
      endif()
      list(FIND AREA_LIST ${_target} _pos)
      if(_pos LESS 0)
        continue()  # not an area (generated or test headers)
      endif()
      list(APPEND _used ${_target})
      list(FIND AREA_DEPS_${_area} ${_target} _declared)
      if(_declared LESS 0)
        string(STRIP "${_line}" _line)
        list(APPEND _errors "${_rel} includes ${_target}/ (${_line}), but ${_area} does not declare mv_${_target}")
      endif()
    endforeach()
  endforeach()

  foreach(_dep ${AREA_DEPS_${_area}})
    list(FIND _used ${_dep} _pos)
    if(_pos LESS 0)
      list(APPEND _errors "${_area} declares mv_${_dep} but includes nothing of it")
    endif()
  endforeach()
endforeach()

if(_errors)
  list(LENGTH _errors _n)
  string(REPLACE ";" "\n  " _text "${_errors}")
  message(FATAL_ERROR "layering: ${_n} fault(s):\n  ${_text}")
endif()
message(STATUS "layering: ${_checked} areas keep to their declared dependencies")

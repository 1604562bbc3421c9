# One static library per area of src/, named mv_<area>. Sources are every
# .cpp in the area's folder; headers are included as "<area>/<file>.h".
function(morvask_area area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${area}/*.cpp")
  add_library(mv_${area} STATIC ${_srcs})
  target_include_directories(mv_${area} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${MORVASK_GENERATED_DIR}")
  target_link_libraries(mv_${area} PUBLIC ${A_DEPS})
endfunction()

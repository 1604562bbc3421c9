# A broken layering for the check's own test (see ../CMakeLists.txt).
set(AREA_LIST platform common app net)
set(AREA_DECLARED_common TRUE)
set(AREA_DEPS_common )
set(AREA_DECLARED_app TRUE)
set(AREA_DEPS_app common net)
set(AREA_DECLARED_net TRUE)
set(AREA_DEPS_net common app)

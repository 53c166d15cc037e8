# Cross build for 64-bit Windows: the 64-bit hook library and its host.
set(QS_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

# Cross build for 32-bit Windows: the program, its hook library, tests and tools.
set(QS_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

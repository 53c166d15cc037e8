# What every Windows build of ours shares: ANSI Win32 of the Windows XP generation
# (no UNICODE), the warnings, and a static runtime, so the deliverables need nothing
# beyond the system's DLLs.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600 NOMINMAX STRICT)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type -Wno-missing-field-initializers)
add_link_options(-static -static-libgcc -static-libstdc++)

# The hook library: loaded into every process with windows, so no C or C++ runtime,
# its own entry point, only kernel32 and user32; the shared section holds its zeros
# as data, so every process maps the one copy.
function(qs_hook_library_options target entry)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
    -fno-zero-initialized-in-bss -fno-stack-protector)
  target_link_options(${target} PRIVATE -nostdlib -Wl,--entry,${entry})
  target_link_libraries(${target} PRIVATE user32 kernel32)
endfunction()

# Strips the 64-bit files of the zip with the x86-64 strip: FILES (a list of the
# built files), DIR (where their copies are).
find_program(STRIP64 x86_64-w64-mingw32-strip)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  if(STRIP64 AND EXISTS ${DIR}/${name})
    execute_process(COMMAND ${STRIP64} ${DIR}/${name})
  endif()
endforeach()

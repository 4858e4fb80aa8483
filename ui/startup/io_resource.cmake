# The embedded "IO" resource of type "DLL" (:/DLL/IO): a byte copy of the
# port library as built, written out as "io.dll" at start-up when missing.
# The copy is remade whenever the library is relinked, and rcc runs after it.
set(VELMORA_IO_RESOURCE_DIR ${CMAKE_CURRENT_BINARY_DIR}/io_resource)
set(VELMORA_IO_RESOURCE_FILE ${VELMORA_IO_RESOURCE_DIR}/IO)
add_custom_command(
  OUTPUT ${VELMORA_IO_RESOURCE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_IO_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velmora_portio> ${VELMORA_IO_RESOURCE_FILE}
  DEPENDS velmora_portio
  COMMENT "Embedding the port library as the IO resource"
  VERBATIM)
set_source_files_properties(${VELMORA_IO_RESOURCE_FILE} PROPERTIES GENERATED TRUE)
qt_add_resources(
  velmora_ui
  "io"
  PREFIX
  "/DLL"
  BASE
  ${VELMORA_IO_RESOURCE_DIR}
  FILES
  ${VELMORA_IO_RESOURCE_FILE}
  OPTIONS
  -no-compress)

# The certificate border pictures, drawn by draw_borders.cpp (draw-borders.sh
# redraws them). Each is reached by its colour name alone, ":/certificates/BLUE".
set(_velmora_borders BLACK BLUE GREEN RED)
set(_velmora_border_files)
foreach(_colour IN LISTS _velmora_borders)
  set(_file ${CMAKE_CURRENT_LIST_DIR}/${_colour}.jpg)
  set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_colour})
  list(APPEND _velmora_border_files ${_file})
endforeach()
qt_add_resources(velmora_ui "certificates" PREFIX "/certificates" FILES ${_velmora_border_files})

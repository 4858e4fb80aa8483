# Velmora's own icon for its windows (drawn by draw_icons.py), at
# :/icons/velmora-48.png and :/icons/velmora-256.png. The installed copies
# for the desktop come from packaging/.
qt_add_resources(
  velmora_ui
  "icons"
  PREFIX
  "/icons"
  BASE
  ${CMAKE_CURRENT_LIST_DIR}
  FILES
  ${CMAKE_CURRENT_LIST_DIR}/velmora-48.png
  ${CMAKE_CURRENT_LIST_DIR}/velmora-256.png)

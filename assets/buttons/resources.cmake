# The main window's button pictures (drawn by draw_buttons; see redraw).
set(VELMORA_BUTTON_PICTURES
    prev.png
    prev-over.png
    next.png
    next-over.png
    setoff.gif
    seton.gif
    stopoff.gif
    stopon.gif
    results.png
    results-over.png
    reports.png
    reports-over.png
    newrace.png
    newrace-over.png
    manual.png
    manual-over.png
    load.png
    load-over.png
    save.png
    save-over.png)
list(TRANSFORM VELMORA_BUTTON_PICTURES PREPEND ${CMAKE_CURRENT_LIST_DIR}/
                                               OUTPUT_VARIABLE VELMORA_BUTTON_PICTURE_PATHS)
qt_add_resources(velmora_ui "buttons" PREFIX "/buttons" BASE ${CMAKE_CURRENT_LIST_DIR} FILES
                 ${VELMORA_BUTTON_PICTURE_PATHS})

add_executable(draw-buttons EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/draw_buttons.cpp)
target_link_libraries(draw-buttons PRIVATE Qt6::Gui)

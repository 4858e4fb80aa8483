# The splash picture (drawn by draw_splash.py), at :/splash/splash.png.
qt_add_resources(velmora_ui "splash" PREFIX "/splash" BASE ${CMAKE_CURRENT_LIST_DIR} FILES
                 ${CMAKE_CURRENT_LIST_DIR}/splash.png)

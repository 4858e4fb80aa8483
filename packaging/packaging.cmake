# Installing Velmora like a desktop program, and its Debian package.
#
#   cmake --install build --prefix /usr/local    (make install PREFIX=...)
#   cpack -G DEB in the build folder              (make package)
#
# Programs go to bin/, the port library to lib/velmora/ (found through the
# programs' RUNPATH), the desktop entries, icons and file types to share/,
# the documentation to share/doc/velmora/.
include(GNUInstallDirs)

set(VELMORA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VELMORA_PRIVATE_LIBDIR lib/velmora)
set(VELMORA_ICON_DIR ${PROJECT_SOURCE_DIR}/assets/icons)
set(VELMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# Each program's --version tells the version of the package it came in.
foreach(program velmora heatsmith velmora-cli velmora-timersim)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET velmora_portio)
  install(TARGETS velmora_portio LIBRARY DESTINATION ${VELMORA_PRIVATE_LIBDIR})
endif()
if(TARGET velmora)
  # The programs stay movable: the library is looked for beside bin/.
  set_target_properties(velmora PROPERTIES INSTALL_RPATH "$ORIGIN/../${VELMORA_PRIVATE_LIBDIR}")
endif()

if(TARGET velmora OR TARGET heatsmith)
  # The desktop entries and the launcher name installed paths, which are
  # known only when installing (cpack installs under /usr, make install
  # wherever PREFIX says), so they are written then.
  set(VELMORA_INSTALL_STAGE ${PROJECT_BINARY_DIR}/packaging)
  install(
    CODE "
    set(VELMORA_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(VELMORA_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/velmora/velmora-desktop\")
    foreach(file velmora.desktop velmora-heatsmith.desktop velmora-desktop)
      configure_file(\"${VELMORA_PACKAGING_DIR}/\${file}.in\" \"${VELMORA_INSTALL_STAGE}/\${file}\" @ONLY)
    endforeach()
  ")
  install(FILES ${VELMORA_PACKAGING_DIR}/velmora-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME velmora.xml)
endif()
if(TARGET velmora)
  install(FILES ${VELMORA_INSTALL_STAGE}/velmora.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(PROGRAMS ${VELMORA_INSTALL_STAGE}/velmora-desktop
          DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velmora)
  install(FILES ${VELMORA_ICON_DIR}/velmora.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET heatsmith)
  install(FILES ${VELMORA_INSTALL_STAGE}/velmora-heatsmith.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VELMORA_ICON_DIR}/heatsmith.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME velmora-heatsmith.svg)
endif()
foreach(size 48 256)
  if(TARGET velmora)
    install(FILES ${VELMORA_ICON_DIR}/velmora-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME velmora.png)
  endif()
  if(TARGET heatsmith)
    install(FILES ${VELMORA_ICON_DIR}/heatsmith-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME velmora-heatsmith.png)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${VELMORA_DOC_DIR})
# The license, named where Debian looks for it (doc/PACKAGE/copyright), and
# its full text beside it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${VELMORA_PACKAGING_DIR}/copyright
        DESTINATION ${VELMORA_DOC_DIR})
# docs/ stays a folder beside the README, so the README's links and pictures
# work in the installed copy as they do in the checkout.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${VELMORA_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${VELMORA_DOC_DIR}/examples)

# A plain install (not a package being staged) tells the desktop about the
# new entries, file types and icons, where the tools for that are present.
install(
  CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    find_program(VELMORA_UPDATE_MIME update-mime-database)
    find_program(VELMORA_UPDATE_DESKTOP update-desktop-database)
    find_program(VELMORA_UPDATE_ICONS gtk-update-icon-cache)
    if(VELMORA_UPDATE_MIME AND EXISTS \"\${share}/mime/packages\")
      execute_process(COMMAND \"\${VELMORA_UPDATE_MIME}\" \"\${share}/mime\" ERROR_QUIET)
    endif()
    if(VELMORA_UPDATE_DESKTOP AND EXISTS \"\${share}/applications\")
      execute_process(COMMAND \"\${VELMORA_UPDATE_DESKTOP}\" -q \"\${share}/applications\" ERROR_QUIET)
    endif()
    if(VELMORA_UPDATE_ICONS AND EXISTS \"\${share}/icons/hicolor/index.theme\")
      execute_process(COMMAND \"\${VELMORA_UPDATE_ICONS}\" -q -t \"\${share}/icons/hicolor\" ERROR_QUIET)
    endif()
  endif()
")

# The Debian package. Its dependencies are the Debian runtime packages the
# programs link (found by dpkg-shlibdeps) plus the Qt platform plugins and
# the fonts the displays and certificates ask for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race manager for model car races on a 1 to 8 lane track")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora runs model car races heat by heat: it registers racers, builds fair heat schedules,\n\
reads finish times from electronic timers or typed entries, scores and ranks the field, adds\n\
tie-breakers and finals, saves races and writes HTML reports and award certificates.\n\
Heatsmith, the schedule editor, types heat schedules by hand for Velmora to import.\n\
License: GPL-3.0-or-later.")
# Files are staged under DESTDIR with the real prefix, so what the install
# writes into files (desktop entries, launcher) names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_LICENSE "GPL-3.0-or-later")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/portio)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, fonts-urw-base35, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
include(CPack)

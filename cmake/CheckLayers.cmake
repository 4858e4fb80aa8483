# Fails when a library's source includes a header of a library it may not
# use: one above it in docs/architecture.md, or one beside it that it does not
# build on. Also fails when a Qt-free library includes a Qt header.
#
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayers.cmake
#
# A header is looked up in the including library's own folder first, then in
# the folders it may use, then everywhere else: only a header found nowhere
# but in a folder it may not use is a fault. Headers in <> are other
# projects' and are not looked up, except Qt's in a Qt-free library.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR is required")
endif()

# Folder, then the folders it may use (every one below it that it builds on).
# A folder's sub-folder listed here is a library of its own.
set(layer_core "")
set(layer_storage core)
set(layer_analysis core)
set(layer_timing core)
set(layer_reports core storage analysis)
set(layer_exports core storage analysis reports)
set(layer_reports/pdf core storage analysis reports exports)
set(layer_web core analysis)
set(layer_cli core storage analysis timing reports exports reports/pdf)
set(layer_portio "")
set(layer_platform/prompter "")
set(layer_platform core timing portio)
set(layer_ui/displays core)
set(layer_heatsmith core storage platform/prompter)
set(layer_ui
    core
    storage
    analysis
    timing
    reports
    exports
    reports/pdf
    web
    portio
    platform/prompter
    platform
    ui/displays)
set(layer_app ${layer_ui} ui)
set(folders
    core
    storage
    analysis
    timing
    reports
    exports
    reports/pdf
    web
    cli
    portio
    platform/prompter
    platform
    ui/displays
    heatsmith
    ui
    reports/windows
    app)
# The report windows are built into velmora_ui.
set(part_of_reports/windows ui)
# The libraries that must build without Qt.
set(qt_free core storage analysis timing reports exports cli portio)

# The folder that owns `path` (relative to SOURCE_DIR): the longest listed
# prefix.
function(owner_of path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    if((path MATCHES "^${folder}/") AND length GREATER bestLength)
      set(best ${folder})
    endif()
  endforeach()
  if(DEFINED part_of_${best})
    set(best ${part_of_${best}})
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every header, by file name, with the folders that hold one of that name.
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    owner_of(${header} owner)
    get_filename_component(name ${header} NAME)
    string(MAKE_C_IDENTIFIER "${name}" key)
    list(APPEND holders_${key} ${owner})
  endforeach()
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
                                                   ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    owner_of(${source} owner)
    if(NOT source MATCHES "^${folder}/[^/]+$" AND NOT owner STREQUAL folder)
      continue() # a sub-folder that is listed on its own
    endif()
    set(allowed ${owner} ${layer_${owner}})
    list(FIND qt_free ${owner} qtFreeAt)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*<(Q[A-Za-z]*)[/>]")
        if(qtFreeAt GREATER_EQUAL 0)
          list(APPEND faults "${source}: ${owner} is free of Qt but includes <${CMAKE_MATCH_1}>")
        endif()
        continue()
      endif()
      if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      get_filename_component(name "${CMAKE_MATCH_1}" NAME)
      string(MAKE_C_IDENTIFIER "${name}" key)
      if(NOT DEFINED holders_${key})
        continue() # generated, or next to the source
      endif()
      set(found FALSE)
      foreach(holder IN LISTS holders_${key})
        if(holder IN_LIST allowed)
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        list(JOIN holders_${key} ", " where)
        list(APPEND faults "${source}: ${owner} includes ${name} of ${where}, which it may not use")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Library layers broken (see docs/architecture.md):\n  ${text}")
endif()
message(STATUS "Library layers kept: ${folders}")

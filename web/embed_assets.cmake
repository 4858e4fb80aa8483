# Writes a C++ source holding the web display's files as byte arrays, so the
# program serves them without reading the disk. Run in script mode:
#   cmake -DOUTPUT=web_assets_data.cpp -DASSETS="a.css|b.js" -P embed_assets.cmake
string(REPLACE "|" ";" ASSETS "${ASSETS}")
set(body "// Made by web/embed_assets.cmake from web/assets/; not edited by hand.\n")
string(
  APPEND body
  "#include \"web_assets.h\"\n\n#include <array>\n\nnamespace velmora::web {\n\nnamespace {\n\n")
set(table "")
set(index 0)
foreach(asset IN LISTS ASSETS)
  get_filename_component(name ${asset} NAME)
  get_filename_component(ext ${asset} LAST_EXT)
  if(ext STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  elseif(ext STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(ext STREQUAL ".svg")
    set(type "image/svg+xml")
  else()
    message(FATAL_ERROR "embed_assets: no content type for ${name}")
  endif()
  file(READ ${asset} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(
    REGEX
    REPLACE
      "(0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],)"
      "\\1\n"
      bytes
      "${bytes}")
  string(APPEND body "const unsigned char kAsset${index}[${size} + 1] = {\n${bytes}0};\n\n")
  string(
    APPEND
    table
    "    EmbeddedAsset{\"${name}\", \"${type}\", std::string_view(reinterpret_cast<const char*>(kAsset${index}), ${size})},\n"
  )
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\n")
string(APPEND body "const EmbeddedAsset* FindAsset(std::string_view name) {\n")
string(APPEND body "  static const std::array<EmbeddedAsset, ${index}> kAssets = {\n${table}  };\n")
string(
  APPEND
  body
  "  for (const EmbeddedAsset& asset : kAssets) {\n    if (asset.Name == name)\n      return &asset;\n  }\n  return nullptr;\n}\n\n"
)
string(APPEND body "}  // namespace velmora::web\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

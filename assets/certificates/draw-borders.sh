#!/usr/bin/env bash
# Redraws the certificate border pictures in this folder from draw_borders.cpp.
# Needs qt6-base-dev and g++; run from anywhere.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$(mktemp -d)"
trap 'rm -rf "$tool"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/draw_borders.cpp" -o "$tool/draw_borders" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tool/draw_borders" "$here"

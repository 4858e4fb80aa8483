#!/usr/bin/env python3
"""Draws the program icons: velmora.svg and heatsmith.svg (scalable), and
PNG copies of each at the sizes below (velmora-48.png, velmora-256.png, ...).

    python3 draw_icons.py [--sizes 48,256]

The PNGs are rasterised with rsvg-convert when present, else ImageMagick.
"""
import argparse
import pathlib
import shutil
import subprocess

HERE = pathlib.Path(__file__).resolve().parent


def checkers(x0, y0, cols, rows, size, fill):
    cells = []
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2 == 0:
                cells.append(f'<rect x="{x0 + c * size}" y="{y0 + r * size}" '
                             f'width="{size}" height="{size}" fill="{fill}"/>')
    return "\n  ".join(cells)


def frame(gradient_top, gradient_bottom, body):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{gradient_top}"/>
      <stop offset="1" stop-color="{gradient_bottom}"/>
    </linearGradient>
    <clipPath id="tile"><rect x="12" y="12" width="232" height="232" rx="40"/></clipPath>
  </defs>
  <rect x="12" y="12" width="232" height="232" rx="40" fill="url(#bg)"/>
  <g clip-path="url(#tile)">
  {body}
  </g>
  <rect x="12" y="12" width="232" height="232" rx="40" fill="none" stroke="#000"
        stroke-opacity="0.25" stroke-width="3"/>
</svg>
"""


def velmora():
    """A derby car crossing a checkered finish line."""
    body = f"""
  <rect x="0" y="176" width="256" height="80" fill="#2a2d33"/>
  <rect x="0" y="176" width="256" height="28" fill="#f4f4f4"/>
  {checkers(0, 176, 19, 2, 14, "#1a1a1a")}
  <g stroke="#9cc9f5" stroke-width="9" stroke-linecap="round" opacity="0.85">
    <line x1="22" y1="96" x2="66" y2="96"/>
    <line x1="34" y1="118" x2="70" y2="118"/>
    <line x1="18" y1="140" x2="62" y2="140"/>
  </g>
  <ellipse cx="156" cy="176" rx="84" ry="8" fill="#000" opacity="0.35"/>
  <path d="M72,158 L80,130 L120,122 L146,92 L172,92 L190,112 L236,128 L240,150 L240,164 L72,166 Z"
        fill="#d8362a" stroke="#1a1a1a" stroke-width="5" stroke-linejoin="round"/>
  <path d="M82,146 L234,150" stroke="#ffd23f" stroke-width="8"/>
  <path d="M150,100 L170,100 L182,114 L144,114 Z" fill="#bfe3ff" stroke="#1a1a1a" stroke-width="3"/>
  <circle cx="106" cy="166" r="17" fill="#222"/><circle cx="106" cy="166" r="7" fill="#bbb"/>
  <circle cx="210" cy="166" r="17" fill="#222"/><circle cx="210" cy="166" r="7" fill="#bbb"/>
  <text x="30" y="66" font-family="Liberation Sans" font-weight="bold" font-style="italic"
        font-size="54" fill="#ffffff">V</text>"""
    return frame("#0b1e3a", "#1d5a9c", body)


def heatsmith():
    """A heat schedule sheet: rows of heats by lanes, with a pencil."""
    rows = []
    for r in range(5):
        y = 78 + r * 30
        rows.append(f'<line x1="52" y1="{y}" x2="204" y2="{y}" stroke="#8a9bb0" stroke-width="3"/>')
    cols = []
    for c in range(3):
        x = 90 + c * 38
        cols.append(f'<line x1="{x}" y1="48" x2="{x}" y2="212" stroke="#8a9bb0" stroke-width="3"/>')
    dots = []
    colours = ["#d8362a", "#2f7bd8", "#2e9e4f", "#e0a21a"]
    for r in range(5):
        for c in range(3):
            lane = (c + r) % 4
            dots.append(f'<circle cx="{109 + c * 38}" cy="{93 + r * 30}" r="9" '
                        f'fill="{colours[lane]}"/>')
    body = f"""
  <rect x="44" y="40" width="168" height="180" rx="10" fill="#fbfbf7" stroke="#1a1a1a"
        stroke-width="4"/>
  <rect x="46" y="42" width="164" height="34" rx="8" fill="#dfe6ee"/>
  {checkers(52, 48, 2, 2, 10, "#1a1a1a")}
  {" ".join(rows)}
  {" ".join(cols)}
  {" ".join(dots)}
  <g transform="translate(190,158) rotate(40)">
    <rect x="-9" y="-70" width="18" height="84" fill="#f2b233" stroke="#1a1a1a" stroke-width="4"/>
    <rect x="-9" y="-84" width="18" height="16" fill="#e88aa0" stroke="#1a1a1a" stroke-width="4"/>
    <path d="M-9,14 L9,14 L0,34 Z" fill="#f1d7b0" stroke="#1a1a1a" stroke-width="4"
          stroke-linejoin="round"/>
  </g>"""
    return frame("#0f5b4a", "#2f9a7a", body)


def rasterise(source, target, size):
    if shutil.which("rsvg-convert"):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(target),
                        str(source)], check=True)
    else:
        subprocess.run(["convert", "-background", "none", "-density", str(96 * size / 256),
                        str(source), "-resize", f"{size}x{size}!", f"PNG32:{target}"], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", default="48,256")
    args = parser.parse_args()
    for name, draw in (("velmora", velmora), ("heatsmith", heatsmith)):
        source = HERE / f"{name}.svg"
        source.write_text(draw(), encoding="utf-8")
        for size in (int(s) for s in args.sizes.split(",")):
            rasterise(source, HERE / f"{name}-{size}.png", size)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws Velmora's splash picture: splash.svg and splash.png (450 x 300).

The splash window shows the picture from its top left corner with the status
line at 16,168 and the progress bar at 96,256 on top of it, so the picture
keeps a light band behind the status line and a dark strip behind the bar.

    python3 draw_splash.py [--scale S]

The PNG is rasterised with rsvg-convert when present, else ImageMagick.
"""
import argparse
import pathlib
import shutil
import subprocess

WIDTH, HEIGHT = 450, 300
HERE = pathlib.Path(__file__).resolve().parent


def checkers(x0, y0, cols, rows, size):
    cells = []
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2 == 0:
                cells.append(
                    f'<rect x="{x0 + c * size}" y="{y0 + r * size}" width="{size}" height="{size}"/>')
    return "\n    ".join(cells)


def car(x, y, body, stripe):
    """A wedge-shaped derby car seen from the side, nose to the right."""
    return f"""
  <g transform="translate({x},{y})">
    <ellipse cx="62" cy="52" rx="66" ry="5" fill="#000" opacity="0.35"/>
    <path d="M0,40 L6,22 L38,16 L58,4 L78,4 L92,18 L128,30 L132,42 L0,44 Z" fill="{body}"
          stroke="#1a1a1a" stroke-width="2" stroke-linejoin="round"/>
    <path d="M8,32 L126,36" stroke="{stripe}" stroke-width="4"/>
    <path d="M60,8 L76,8 L86,18 L56,18 Z" fill="#bfe3ff" stroke="#1a1a1a" stroke-width="1.5"/>
    <text x="30" y="30" font-family="Liberation Sans" font-weight="bold" font-size="10"
          fill="#ffffff">7</text>
    <circle cx="26" cy="44" r="9" fill="#222"/><circle cx="26" cy="44" r="3.5" fill="#bbb"/>
    <circle cx="106" cy="44" r="9" fill="#222"/><circle cx="106" cy="44" r="3.5" fill="#bbb"/>
  </g>"""


def speed_lines(x, y):
    lines = []
    for i, (dx, length) in enumerate([(0, 46), (12, 34), (4, 52), (18, 28)]):
        lines.append(f'<line x1="{x + dx}" y1="{y + i * 9}" x2="{x + dx + length}" '
                     f'y2="{y + i * 9}" stroke="#9cc9f5" stroke-width="3" '
                     f'stroke-linecap="round" opacity="0.8"/>')
    return "\n  ".join(lines)


def svg():
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}"
     viewBox="0 0 {WIDTH} {HEIGHT}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#0b1e3a"/>
      <stop offset="1" stop-color="#1d5a9c"/>
    </linearGradient>
    <linearGradient id="band" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f7f5ee"/>
      <stop offset="1" stop-color="#e4e0d2"/>
    </linearGradient>
  </defs>
  <rect width="{WIDTH}" height="150" fill="url(#sky)"/>
  <rect y="150" width="{WIDTH}" height="84" fill="url(#band)"/>
  <rect y="234" width="{WIDTH}" height="{HEIGHT - 234}" fill="#2a2d33"/>

  <!-- lane lines of the track behind the status line -->
  <g stroke="#c9c3b0" stroke-width="1.5" stroke-dasharray="14 10">
    <line x1="0" y1="171" x2="{WIDTH}" y2="171"/>
    <line x1="0" y1="192" x2="{WIDTH}" y2="192"/>
    <line x1="0" y1="213" x2="{WIDTH}" y2="213"/>
  </g>
  <rect y="150" width="{WIDTH}" height="3" fill="#d23a2a"/>

  <!-- finish line -->
  <g fill="#1a1a1a">
    <rect x="0" y="234" width="{WIDTH}" height="16" fill="#f4f4f4"/>
    {checkers(0, 234, 57, 2, 8)}
  </g>

  <text x="26" y="78" font-family="Liberation Sans" font-weight="bold" font-style="italic"
        font-size="58" fill="#ffffff">Velmora</text>
  <text x="30" y="108" font-family="Liberation Sans" font-size="17" fill="#bcd8f5">Model car race manager</text>
  <text x="30" y="132" font-family="Liberation Sans" font-size="13" fill="#8fb4dc">Version 1.1</text>

  {speed_lines(256, 84)}
  {car(296, 78, "#d8362a", "#ffd23f")}
</svg>
"""


def rasterise(source, target, width, height):
    if shutil.which("rsvg-convert"):
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(target),
                        str(source)], check=True)
    else:
        subprocess.run(["convert", "-background", "none", "-density", str(96 * width / WIDTH),
                        str(source), "-resize", f"{width}x{height}!", f"PNG32:{target}"],
                       check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    source = HERE / "splash.svg"
    source.write_text(svg(), encoding="utf-8")
    rasterise(source, HERE / "splash.png", round(WIDTH * args.scale), round(HEIGHT * args.scale))


if __name__ == "__main__":
    main()

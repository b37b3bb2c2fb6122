#!/usr/bin/python3
"""Packs what the browser build needs beside the wasm.

  pack.py assets SOURCE PACK     copies the assets into PACK/assets, each SVG with a PNG
                                 rasterised beside it ("<name>.svg.png", longer side 256 pixels,
                                 as the desktop rasterises them)
  pack.py fonts SOURCE SITE      subsets Noto Sans CJK SC (regular, bold) to the characters the
                                 game's texts use: SITE/fonts/HexvaleText-{Regular,Bold}.otf
  pack.py icons SOURCE SITE      the home-screen icons, from the game's tile art
  pack.py site SOURCE SITE       the page, manifest and service worker; the worker's cache is
                                 named by a hash of the build, so a new build replaces the old
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

SVG_SIZE_PIXELS = 256
NOTO = {
    "Regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "Bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}
NOTO_SC_FACE = 2  # "Noto Sans CJK SC" in the collections
SITE_FILES = ["index.html", "hexvale.js", "hexvale.wasm", "hexvale.data", "manifest.webmanifest",
              "fonts/HexvaleText-Regular.otf", "fonts/HexvaleText-Bold.otf",
              "icons/icon-192.png", "icons/icon-512.png"]


def write_if_changed(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    old = None
    if os.path.exists(path):
        with open(path, "rb" if mode == "wb" else "r", encoding=None if mode == "wb" else "utf-8") as f:
            old = f.read()
    if old != data:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
            f.write(data)


def rasterise_svg(svg, png, longer_side, shape=None):
    # Sized by the longer side, the other keeping the picture's proportions.
    with open(svg, encoding="utf-8") as f:
        head = f.read(2000)
    box = re.search(r'viewBox="\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)', head)
    width, height = (float(box.group(1)), float(box.group(2))) if box else (1.0, 1.0)
    size = ["-w", str(longer_side)] if width >= height else ["-h", str(longer_side)]
    subprocess.run(["rsvg-convert", *size, "-a", "-o", png, svg], check=True)


def pack_assets(source, pack):
    target = os.path.join(pack, "assets")
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(os.path.join(source, "assets"), target)
    for folder, _, files in os.walk(target):
        for name in files:
            if name.lower().endswith(".svg"):
                path = os.path.join(folder, name)
                rasterise_svg(path, path + ".png", SVG_SIZE_PIXELS)


def game_text(source):
    """Every character of the game's texts: assets, and string literals of the C++."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("…·•—–“”‘’«»×÷°±√∞←→↑↓✓✔✕✖★☆♪")
    for root in ("assets", "src", "sdk", "engine", "app"):
        for folder, _, files in os.walk(os.path.join(source, root)):
            for name in files:
                if not name.endswith((".json", ".cpp", ".h", ".txt")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x80)
    return "".join(sorted(chars))


def pack_fonts(source, site):
    os.makedirs(os.path.join(site, "fonts"), exist_ok=True)
    text_file = os.path.join(site, "fonts", "characters.txt")
    write_if_changed(text_file, game_text(source))
    for style, collection in NOTO.items():
        out = os.path.join(site, "fonts", f"HexvaleText-{style}.otf")
        subprocess.run([sys.executable, "-m", "fontTools.subset", collection, f"--font-number={NOTO_SC_FACE}",
                        f"--text-file={text_file}", f"--output-file={out}", "--layout-features=*",
                        "--no-hinting", "--desubroutinize"], check=True)


def pack_icons(source, site):
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    art = os.path.join(source, "assets", "icons", "tile.svg")
    for size in (192, 512):
        rasterise_svg(art, os.path.join(site, "icons", f"icon-{size}.png"), size)


def pack_site(source, site):
    web = os.path.join(source, "web")
    shutil.copyfile(os.path.join(web, "index.html"), os.path.join(site, "index.html"))
    shutil.copyfile(os.path.join(web, "manifest.webmanifest"), os.path.join(site, "manifest.webmanifest"))
    digest = hashlib.sha256()
    for name in SITE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + SITE_FILES))
    write_if_changed(os.path.join(site, "sw.js"), worker)


if __name__ == "__main__":
    step, source, out = sys.argv[1:4]
    {"assets": pack_assets, "fonts": pack_fonts, "icons": pack_icons, "site": pack_site}[step](source, out)

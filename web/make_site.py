#!/usr/bin/env python3
"""Puts the web page together: the game's files in packages, the page, its service worker and
web app manifest, and a .gz and a .br copy beside every file.

    make_site.py --assets DIR [--dense DIR] --icons DIR --js quillory.js --wasm quillory.wasm
                 --templates web/ --out SITE --cache DIR [--jobs N]

- Packages: the files of the assets folder, grouped by package_of() (by folder, so a new level
  or picture needs no change here), in the order a player needs them (package_order()). The first is
  fetched with the page, before the game starts; the page fetches the others in the background
  once the main menu shows. Each package is its files one after another; the page's table says
  where each file lies and the package's size and CRC-32, which the page checks before use.
- Pictures are recompressed losslessly (zopflipng); a result is kept only when it is smaller and
  decodes to exactly the same pixels as the generator's file, otherwise the file ships as it is.
- With --dense (the generator's pictures at twice the density), each picture found there ships
  instead of the one of the assets folder, under the same name: a phone zoomed into a level
  shows three device pixels or more to a unit. The opaque ones (the level pictures, 2048 x 1536)
  ship as lossless WebP, which is under half the bytes of the PNG; should a level's package then
  exceed PACKAGE_LIMIT, its WebP pictures are made lossy at LOSSY_QUALITY instead (and it says
  so). A level's package still over the limit stops the build.
- Every file but the page, the service worker and the manifest carries a hash of its bytes in
  its name, so a browser never takes one build's file for another's; the build's version is a
  hash of all of them, and the service worker keeps its cache under it.

Slow steps (recompression, brotli) are cached by the hash of their input in --cache.
"""

import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import zlib

# A level's own folder: each level is a package of its own, whatever the number of levels.
LEVEL_FOLDER = re.compile(r"^Final_Images/Gameplay/level_(\d+)/")

# The most bytes a level's package may have: it comes in the background while the player is on
# the level select, on a phone's connection.
PACKAGE_LIMIT = 1500000
# The lossy WebP quality when lossless does not fit: 38 to 39 dB PSNR on the level pictures
# against the generator's, a quarter of the lossless bytes (measured on levels 1 and 2).
LOSSY_QUALITY = 95


def package_of(path):
    """The package a file of the assets folder belongs to: the first rule that matches it."""
    def under(*prefixes):
        return any(path == p or path.startswith(p) for p in prefixes)

    if under("Final_Images/Mainscreen/", "Sounds/ClickSound.MP3"):
        return "menu"  # what the main menu shows and plays: fetched before the game starts
    if under("Final_Images/Common/", "Final_Images/LevelScene/", "fonts/"):
        return "level-select"
    if under("Sounds/MainScreen.mp3"):
        return "menu-music"
    if under("Sounds/GamePlay.mp3"):
        return "game-music"
    if under("Final_Images/Gameplay/ui/", "Final_Images/Popups/", "Final_Images/GameOverPopup/",
             "Particles/", "Sounds/"):
        return "play"  # the gameplay's own pictures, its overlays, effects and sounds
    m = LEVEL_FOLDER.match(path)
    if m:
        return "level-%d" % int(m.group(1))
    if under("Final_Images/MoreGames/", "Final_Images/AndroidGameAssets/"):
        return "more-games"
    return "other"


def package_order(name):
    """Where a package stands in the download order: the level select and level 1 first."""
    fixed = {"menu": 0, "level-select": 1, "menu-music": 2, "play": 3}
    if name in fixed:
        return (fixed[name], 0)
    m = re.match(r"level-(\d+)$", name)
    if m:
        level = int(m.group(1))
        return (4, 0) if level == 1 else (6, level)
    if name == "game-music":
        return (5, 0)
    if name == "more-games":
        return (7, 0)
    return (8, 0)


def sha(data):
    return hashlib.sha256(data).hexdigest()


def fail(line):
    print("make_site: " + line, file=sys.stderr)
    sys.exit(1)


class Cache:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def get(self, key, make):
        """The bytes cached under `key`, made by `make()` (bytes or None) when missing."""
        path = os.path.join(self.folder, key)
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        data = make()
        if data is not None:
            tmp = "%s.%d-%d.tmp" % (path, os.getpid(), threading.get_ident())
            with open(tmp, "wb") as f:
                f.write(data)
            os.replace(tmp, path)
        return data


def same_pixels(a_path, b_path):
    from PIL import Image
    with Image.open(a_path) as a, Image.open(b_path) as b:
        if a.size != b.size:
            return False
        return a.convert("RGBA").tobytes() == b.convert("RGBA").tobytes()


def recompressed(source_path, data, cache, scratch, recompressor):
    """The smallest lossless form of a PNG: zopflipng's, when its pixels are the same."""
    def make():
        out = os.path.join(scratch, "%s-%d-out.png" % (sha(data)[:16], threading.get_ident()))
        try:
            subprocess.run(recompressor + [source_path, out], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError) as e:
            print("make_site: cannot recompress %s (%s); it ships as it is" % (source_path, e))
            return data
        try:
            with open(out, "rb") as f:
                smaller = f.read()
            if len(smaller) >= len(data):
                return data
            if not same_pixels(source_path, out):
                print("make_site: the recompressed %s has other pixels; it ships as it is"
                      % source_path)
                return data
            return smaller
        finally:
            if os.path.exists(out):
                os.remove(out)
    return cache.get("png-" + sha(data), make)


def opaque_picture(path):
    from PIL import Image
    with Image.open(path) as im:
        return im.mode == "RGB" or (im.mode == "RGBA" and im.getextrema()[3] == (255, 255))


def webp_of(source_path, data, cache, quality):
    """An opaque PNG as WebP: lossless (quality None), or lossy at `quality`."""
    def make():
        import io
        from PIL import Image
        with Image.open(source_path) as im:
            rgb = im.convert("RGB")
        out = io.BytesIO()
        if quality is None:
            rgb.save(out, "WEBP", lossless=True, quality=100, method=4)
        else:
            rgb.save(out, "WEBP", quality=quality, method=6)
        webp = out.getvalue()
        if quality is None:
            with Image.open(io.BytesIO(webp)) as back:
                if back.convert("RGB").tobytes() != rgb.tobytes():
                    fail("the lossless WebP of %s has other pixels" % source_path)
        return webp
    key = "webp-%s-%s" % ("lossless" if quality is None else "q%d" % quality, sha(data))
    return cache.get(key, make)


def brotli_of(data, cache, scratch):
    def make():
        src = os.path.join(scratch, "%s-%d.raw" % (sha(data)[:16], threading.get_ident()))
        with open(src, "wb") as f:
            f.write(data)
        try:
            subprocess.run(["brotli", "-q", "11", "-f", "-o", src + ".br", src], check=True)
            with open(src + ".br", "rb") as f:
                return f.read()
        finally:
            for p in (src, src + ".br"):
                if os.path.exists(p):
                    os.remove(p)
    return cache.get("br-" + sha(data), make)


def hashed(name, data):
    stem, dot, ext = name.rpartition(".")
    return "%s.%s.%s" % (stem, sha(data)[:12], ext) if dot else "%s.%s" % (name, sha(data)[:12])


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--assets", required=True)
    p.add_argument("--dense", help="the generator's pictures at twice the density, to ship "
                   "instead of the assets folder's of the same name")
    p.add_argument("--icons", required=True, help="the generator's icon folder (hicolor/...)")
    p.add_argument("--js", required=True)
    p.add_argument("--wasm", required=True)
    p.add_argument("--templates", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--cache", required=True)
    p.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    p.add_argument("--no-recompress", action="store_true",
                   help="ship the pictures as the generator wrote them (quick builds)")
    args = p.parse_args()

    for tool in ["brotli"] + ([] if args.no_recompress else ["zopflipng"]):
        if not shutil.which(tool):
            fail("needs %s: install the Debian package %s (tools/setup.sh does)"
                 % (tool, "zopfli" if tool == "zopflipng" else tool))
    if not args.no_recompress or args.dense:
        try:
            import PIL  # noqa: F401
            from PIL import features
            if args.dense and not features.check("webp"):
                fail("needs WebP in Python's PIL for --dense (the Debian package python3-pil "
                     "has it)")
        except ImportError:
            fail("needs Python's PIL to compare pictures: install the Debian package python3-pil "
                 "(tools/setup.sh does)")

    cache = Cache(args.cache)
    scratch = os.path.join(args.cache, "scratch")
    os.makedirs(scratch, exist_ok=True)
    recompressor = ["zopflipng", "-y", "-q"]

    # The game's files, recompressed where that is lossless.
    sources = []
    for folder, _, names in os.walk(args.assets):
        for n in names:
            full = os.path.join(folder, n)
            rel = os.path.relpath(full, args.assets).replace(os.sep, "/")
            if rel.startswith("licenses/") or n.startswith("."):
                continue
            sources.append((rel, full))
    sources.sort()
    if not any(package_of(rel) == "menu" for rel, _ in sources):
        fail("%s holds none of the main menu's files" % args.assets)
    if args.dense:
        if not os.path.isdir(args.dense):
            fail("no folder %s of pictures at twice the density" % args.dense)
        dense = 0
        for i, (rel, full) in enumerate(sources):
            twice = os.path.join(args.dense, rel)
            if os.path.isfile(twice):
                sources[i] = (rel, twice)
                dense += 1
        if dense == 0:
            fail("%s holds none of the assets folder's pictures" % args.dense)
    dense_root = os.path.realpath(args.dense) + os.sep if args.dense else None

    def is_webp(rel, full):
        return (dense_root is not None and os.path.realpath(full).startswith(dense_root) and
                rel.lower().endswith(".png") and opaque_picture(full))

    def prepare(item, quality=None):
        rel, full = item
        with open(full, "rb") as f:
            data = f.read()
        if is_webp(rel, full):
            data = webp_of(full, data, cache, quality)
        elif rel.lower().endswith(".png") and not args.no_recompress:
            data = recompressed(full, data, cache, scratch, recompressor)
        return rel, data

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        files = list(pool.map(prepare, sources))
    # A package over the limit takes its WebP pictures lossy.
    fullOf = dict(sources)
    sizes = {}
    for rel, data in files:
        sizes[package_of(rel)] = sizes.get(package_of(rel), 0) + len(data)
    for i, (rel, data) in enumerate(files):
        if (LEVEL_FOLDER.match(rel) and sizes[package_of(rel)] > PACKAGE_LIMIT and
                is_webp(rel, fullOf[rel])):
            files[i] = prepare((rel, fullOf[rel]), LOSSY_QUALITY)
            print("make_site: %s's package is over %d bytes with %s lossless; it ships as lossy "
                  "WebP (quality %d)" % (package_of(rel), PACKAGE_LIMIT, rel, LOSSY_QUALITY))
    before = sum(os.path.getsize(full) for _, full in sources)
    after = sum(len(d) for _, d in files)
    webp = {rel for rel, data in files if data[:4] == b"RIFF" and data[8:12] == b"WEBP"}

    # The packages, in download order.
    groups = {}
    for rel, data in files:
        groups.setdefault(package_of(rel), []).append((rel, data))
    site = {}  # name in the site -> bytes
    table = []
    for name in sorted(groups, key=lambda n: (package_order(n), n)):
        blob = bytearray()
        entries = []
        for rel, data in groups[name]:
            # A WebP picture keeps its name; the table gives the page its type.
            entries.append([rel, len(blob), len(data)] + (["image/webp"] if rel in webp else []))
            blob += data
        blob = bytes(blob)
        if re.match(r"level-\d+$", name) and len(blob) > PACKAGE_LIMIT:
            fail("the package %s is %d bytes, over the limit of %d" % (name, len(blob),
                                                                        PACKAGE_LIMIT))
        url = "packages/" + hashed(name + ".bin", blob)
        site[url] = blob
        level = re.match(r"level-(\d+)$", name)
        table.append({"name": name, "url": url, "bytes": len(blob),
                      "crc32": zlib.crc32(blob) & 0xFFFFFFFF, "beforeStart": name == "menu",
                      "level": int(level.group(1)) if level else None, "files": entries})

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    js = read(args.js)
    wasm = read(args.wasm)
    js_name, wasm_name = hashed("quillory.js", js), hashed("quillory.wasm", wasm)
    site[js_name] = js
    site[wasm_name] = wasm
    icons = {}
    for size in (192, 512):
        icon = os.path.join(args.icons, "hicolor", "%dx%d" % (size, size), "apps", "quillory.png")
        if not os.path.exists(icon):
            fail("no %d px icon in %s (the asset generator writes it)" % (size, args.icons))
        icons[size] = "icons/" + hashed("quillory-%d.png" % size, read(icon))
        site[icons[size]] = read(icon)
    licenses = os.path.join(args.assets, "licenses")
    if os.path.isdir(licenses):
        for n in sorted(os.listdir(licenses)):
            site["licenses/" + n] = read(os.path.join(licenses, n))

    t = args.templates
    manifest = read(os.path.join(t, "app.webmanifest")).decode()
    manifest = manifest.replace("@ICON_192@", icons[192]).replace("@ICON_512@", icons[512])
    site["app.webmanifest"] = manifest.encode()

    page = read(os.path.join(t, "index.html")).decode()
    page_js = read(os.path.join(t, "page.js")).decode()
    worker = read(os.path.join(t, "sw.js")).decode()
    # Every byte the build ships counts, the page's and the worker's templates too: a new page
    # is a new version, which a browser that kept the old one finds through the worker.
    version = sha(("".join(n + sha(d) for n, d in sorted(site.items())) +
                   sha(page.encode()) + sha(page_js.encode()) + sha(worker.encode())).encode())[:16]
    settings = {"version": version, "script": js_name, "wasm": wasm_name, "packages": table}
    page = (page.replace("@PAGE_JS@", page_js)
                .replace("@SETTINGS@", json.dumps(settings, separators=(",", ":"))))
    site["index.html"] = page.encode()
    cached = sorted(n for n in site if not n.startswith("licenses/")) + \
        sorted(n for n in site if n.startswith("licenses/"))
    worker = (worker.replace("@VERSION@", version)
                    .replace("@FILES@", json.dumps(cached, indent=0)))
    site["sw.js"] = worker.encode()

    # Out with the last build's files, in with this one's, each with its .gz and .br.
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)

    def write(item):
        name, data = item
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        with open(path + ".br", "wb") as f:
            f.write(brotli_of(data, cache, scratch))

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        list(pool.map(write, site.items()))
    first = sum(len(site[n]) for n in ("index.html", js_name, wasm_name)) + table[0]["bytes"]
    print("make_site: version %s, %d packages; the game's files %d -> %d bytes; %d bytes before the "
          "main menu" % (version, len(table), before, after, first))


if __name__ == "__main__":
    main()

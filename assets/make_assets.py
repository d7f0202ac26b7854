#!/usr/bin/python3
"""Generate the artwork for Varnholt Launcher.

Run:  /usr/bin/python3 assets/make_assets.py
Needs only Pillow (Debian: python3-pil) and the DejaVu fonts
(Debian: fonts-dejavu-core).  Every random choice comes from a
random.Random with a fixed seed, so the output is the same on each run.

The places of things on the screens come from screen_layout.py.

Outputs (written next to this script):
  main_background.jpg     640x480  splash screen
  progress.jpg            462x27   progress strip fill
  options_background.jpg  640x480  options screen (holds pressed/lit states)
  check_on.jpg, check_off.jpg      25x25 check boxes
  btn_ok.jpg, btn_cancel.jpg, btn_close.jpg   115x37 buttons
  zembra.ico              16/32/64 px, each 4 bpp and 8 bpp
  zembra.png              64x64 RGBA: the icon's 64 px 256-colour image, pixel for pixel
                          (the Linux window's icon and the Linux release archive's)
"""

import math
import os
import random
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

# Places used by the launcher (client coordinates), in screen_layout.py beside this script.
from screen_layout import (BUTTON_AREA_H, BUTTON_FACE_H, BUTTON_W, BUTTON_Y, CANCEL_LEFT, CAPTION_W, CAPTION_X,
                           CHECK, CLOSE_LEFT, HEADING, OFF_BOX_X, OK_LEFT, ROWS_Y, SCREEN_H as H, SCREEN_W as W, STRIP,
                           VERSION)

OUT = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SERIF_BOLD = os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf")
SERIF_COND_BOLD = os.path.join(FONT_DIR, "DejaVuSerifCondensed-Bold.ttf")

BUTTONS = [("btn_ok.jpg", "ОК", OK_LEFT), ("btn_cancel.jpg", "Отмена", CANCEL_LEFT),
           ("btn_close.jpg", "Выход", CLOSE_LEFT)]

GOLD = [(0.00, (255, 244, 190)), (0.30, (236, 196, 92)),
        (0.52, (156, 98, 28)), (0.70, (222, 172, 70)),
        (1.00, (112, 64, 18))]


# ---------------------------------------------------------------- helpers

def font(path, size):
    return ImageFont.truetype(path, size)


def lerp(a, b, t):
    return a + (b - a) * t


def interp(stops, t):
    """Colour at position t (0..1) of a list of (pos, (r, g, b)) stops."""
    t = min(1.0, max(0.0, t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            f = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
            return tuple(int(round(lerp(a, b, f))) for a, b in zip(c0, c1))
    return stops[-1][1]


def vgradient(w, h, stops):
    col = Image.new("L" if len(stops[0][1]) == 1 else "RGB", (1, h))
    for y in range(h):
        c = interp(stops, y / max(1, h - 1))
        col.putpixel((0, y), c[0] if col.mode == "L" else c)
    return col.resize((w, h), Image.NEAREST)


def hgradient(w, h, stops):
    return vgradient(h, w, stops).transpose(Image.TRANSPOSE)


def radial(w, h, cx, cy, radius, power=1.0):
    """L image: 255 at (cx, cy) falling to 0 at `radius`."""
    g = Image.radial_gradient("L")          # 256x256, 0 centre .. 255 edge
    size = int(radius * 2 * 256 / 181)      # 181 = gradient value at r=128
    g = g.resize((max(1, size), max(1, size)), Image.BICUBIC)
    g = g.point(lambda v: int(255 * max(0.0, 1 - v / 181) ** power))
    out = Image.new("L", (w, h), 0)
    out.paste(g, (int(cx - size / 2), int(cy - size / 2)))
    return out


def noise(w, h, cx, cy, rng):
    """Smooth value noise: a random grid with cells cx x cy, bicubic-scaled."""
    gw, gh = w // cx + 4, h // cy + 4
    small = Image.frombytes("L", (gw, gh), rng.randbytes(gw * gh))
    big = small.resize((gw * cx, gh * cy), Image.BICUBIC)
    return big.crop((cx, cy, cx + w, cy + h))


def fbm(w, h, cell, octaves, rng, aspect=1.0, gain=0.5):
    """Fractal noise (L), normalised to the full 0..255 range."""
    result, total, amp, c = None, 0.0, 1.0, float(cell)
    for _ in range(octaves):
        layer = noise(w, h, max(1, int(c * aspect)), max(1, int(c)), rng)
        total += amp
        result = layer if result is None else Image.blend(result, layer, amp / total)
        amp *= gain
        c /= 2
    return ImageOps.autocontrast(result, cutoff=0.3)


def gradient_map(gray, stops):
    lut = [interp(stops, i / 255) for i in range(256)]
    return Image.merge("RGB", [gray.point([c[k] for c in lut]) for k in range(3)])


def texture(img, gray, strength):
    """Soft-light a grey texture onto img; strength 0..1."""
    g = gray.point(lambda v: int(128 + (v - 128) * strength))
    return ImageChops.soft_light(img, Image.merge("RGB", [g, g, g]))


def shift(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


def fill(img, color, mask):
    img.paste(Image.new("RGB", img.size, color), (0, 0), mask)


def scale_mask(mask, k):
    return mask.point(lambda v: int(v * k))


def stone(w, h, rng, dark=(52, 46, 42), light=(128, 118, 104)):
    g = fbm(w, h, 48, 6, rng)
    grain = noise(w, h, 1, 1, rng)
    s = gradient_map(g, [(0, dark), (0.55, tuple((a + b) // 2 for a, b in zip(dark, light))),
                         (1, light)])
    return texture(s, grain, 0.25)


def bevel(draw, box, width, light, dark, sunken=False):
    """Light top/left and dark bottom/right edges (swapped when sunken)."""
    x0, y0, x1, y1 = box
    tl, br = (dark, light) if sunken else (light, dark)
    for i in range(width):
        draw.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=tl)
        draw.line([(x1 - i, y0 + i + 1), (x1 - i, y1 - i), (x0 + i + 1, y1 - i)], fill=br)


def gold_line(img, box, vertical=False):
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    g = hgradient(w, h, GOLD) if vertical else vgradient(w, h, GOLD)
    img.paste(g, (x0, y0))


def text_mask(size, xy, text, fnt, anchor="la", stroke=0, tracking=0):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if tracking == 0:
        d.text(xy, text, font=fnt, fill=255, anchor=anchor,
               stroke_width=stroke, stroke_fill=255)
        return m
    # Letter-spaced text, centred on xy horizontally ("m?" anchors only).
    widths = [d.textlength(ch, font=fnt) for ch in text]
    total = sum(widths) + tracking * (len(text) - 1)
    x = xy[0] - total / 2
    for ch, cw in zip(text, widths):
        d.text((x, xy[1]), ch, font=fnt, fill=255, anchor="l" + anchor[1],
               stroke_width=stroke, stroke_fill=255)
        x += cw + tracking
    return m


def engraved_gold(img, mask, rng, shadow=(3, 4), outline=2, glow=None):
    """Paint a gold, bevelled, drop-shadowed version of `mask` onto img."""
    w, h = img.size
    box = mask.getbbox()
    if not box:
        return
    fat = mask.filter(ImageFilter.MaxFilter(2 * outline + 1)) if outline else mask
    if glow:
        halo = fat.filter(ImageFilter.GaussianBlur(glow[1]))
        fill(img, glow[0], scale_mask(halo, glow[2]))
    sh = shift(fat, *shadow).filter(ImageFilter.GaussianBlur(2.5))
    fill(img, (8, 4, 2), scale_mask(sh, 0.85))
    fill(img, (46, 24, 8), fat)
    gold = Image.new("RGB", (w, h))
    gold.paste(vgradient(w, box[3] - box[1], GOLD), (0, box[1]))
    gold = texture(gold, fbm(w, h, 6, 3, rng), 0.35)
    img.paste(gold, (0, 0), mask)
    top = ImageChops.subtract(mask, shift(mask, 0, 1))
    bottom = ImageChops.subtract(mask, shift(mask, 0, -1))
    fill(img, (255, 250, 220), scale_mask(top, 0.8))
    fill(img, (70, 38, 10), scale_mask(bottom, 0.7))


def supersampled(size, k, painter):
    """Draw an L mask at k times the size with painter(draw, k), scale down."""
    big = Image.new("L", (size[0] * k, size[1] * k), 0)
    painter(ImageDraw.Draw(big), k)
    return big.resize(size, Image.LANCZOS)


def save_jpeg(img, name, small=False):
    path = os.path.join(OUT, name)
    img.convert("RGB").save(path, "JPEG", quality=88, optimize=True,
                            progressive=False, subsampling=0 if small else 2)
    return path


# ---------------------------------------------------------------- scenery

def ridge(w, base, amp, rng, cell=140, octaves=6, sharp=0.6):
    """1-D fractal height line; returns y for every x."""
    acc = [0.0] * w
    a, c, tot = 1.0, float(cell), 0.0
    for _ in range(octaves):
        n = int(w / c) + 3
        pts = [rng.random() for _ in range(n)]
        for x in range(w):
            t = x / c
            i = int(t)
            f = (1 - math.cos((t - i) * math.pi)) / 2
            v = lerp(pts[i], pts[i + 1], f)
            v = lerp(v, 1 - abs(2 * v - 1), sharp)
            acc[x] += v * a
        tot += a
        a *= 0.5
        c = max(2.0, c / 2)
    return [base - amp * v / tot for v in acc]


def slope_light(w, h, heights, depth=60):
    """L image: 128 neutral; lighter on slopes facing the sun (to the right)."""
    raw = [heights[max(0, x - 6)] - heights[min(w - 1, x + 6)] for x in range(w)]
    vals = []
    for x in range(w):                              # smooth the slope a little
        win = raw[max(0, x - 4):x + 5]
        vals.append(max(-1.0, min(1.0, -sum(win) / len(win) / 10.0)))
    img = Image.new("L", (w, h), 128)
    px = img.load()
    for x in range(w):
        top = int(heights[x])
        for dy in range(depth):
            y = top + dy
            if 0 <= y < h:
                px[x, y] = int(128 + 120 * vals[x] * (1 - dy / depth) ** 2)
    return img.filter(ImageFilter.GaussianBlur(1.5))


def paint_layer(img, heights, rng, top_color, bottom_color, tex=0.3, light=None):
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(mask)
    d.polygon([(x, y) for x, y in enumerate(heights)] + [(w - 1, h), (0, h)], fill=255)
    top = int(min(heights))
    layer = vgradient(w, h, [(0, top_color), (top / h, top_color), (1, bottom_color)])
    rock = fbm(w, h, 28, 5, rng, aspect=1.3)
    relief = ImageChops.subtract(rock, shift(rock, -2, 1), 0.5, 128)   # light from the right
    layer = texture(layer, rock, tex)
    layer = texture(layer, relief, tex * 1.5)
    if light:
        sl = slope_light(w, h, heights, light[2])
        lit = sl.point(lambda v: max(0, (v - 128) * 2))
        shade = sl.point(lambda v: max(0, (128 - v) * 2))
        fill(layer, light[0], scale_mask(lit, light[1]))
        fill(layer, (20, 12, 30), scale_mask(shade, light[1] * 0.6))
    img.paste(layer, (0, 0), mask)
    return mask


CASTLE_DY = 18


def castle_mask(w, h):
    def paint(d, k):
        def P(pts):
            d.polygon([(x * k, (y + CASTLE_DY) * k) for x, y in pts], fill=255)

        def R(x0, y0, x1, y1):
            d.rectangle([x0 * k, (y0 + CASTLE_DY) * k, x1 * k - 1, (y1 + CASTLE_DY) * k - 1], fill=255)

        def crenels(x0, x1, y, mw=4, mh=4):
            x = x0
            while x + mw <= x1 + 0.5:
                R(x, y - mh, x + mw, y)
                x += mw * 2

        def tower(x0, x1, top, roof=None, cren=True):
            R(x0, top, x1, 306)
            if roof:
                P([(x0 - 3, top), ((x0 + x1) / 2, roof), (x1 + 3, top)])
            elif cren:
                R(x0 - 2, top - 2, x1 + 2, top + 3)
                crenels(x0 - 2, x1 + 2, top - 2, 3, 4)

        # curtain walls at two levels
        R(380, 262, 540, 306)
        crenels(380, 540, 262, 4, 4)
        R(396, 250, 424, 262)
        crenels(396, 424, 250, 3, 3)
        tower(372, 390, 222, roof=190)
        tower(400, 410, 238, roof=220)
        tower(428, 474, 204)                     # keep
        tower(444, 458, 156, roof=122)           # spire on the keep
        tower(433, 441, 182, roof=166)
        tower(463, 470, 190, roof=176)
        tower(487, 498, 236, roof=216)
        tower(510, 528, 226, roof=196)
        tower(532, 540, 248, roof=234)
        # flag on the spire
        R(450.5, 106, 451.5, 123)
        P([(451.5, 106), (463, 108.5), (457, 110), (463, 112), (451.5, 112)])
    return supersampled((w, h), 4, paint)


def crag_mask(w, h, rng):
    """Rocky outcrop under the castle."""
    top = 296 + CASTLE_DY
    pts = [(346, 360)]
    x, y = 346, 360
    while x < 378:                                   # left cliff
        x += rng.uniform(2, 6)
        y = lerp(360, top, (x - 346) / 32) + rng.uniform(-3, 3)
        pts.append((x, y))
    x = 378
    while x < 542:                                   # ledge under the walls
        x += rng.uniform(5, 12)
        pts.append((min(x, 542), top + rng.uniform(-2, 3)))
    while x < 590:                                   # right cliff
        x += rng.uniform(2, 6)
        y = lerp(top, 365, (x - 542) / 48) + rng.uniform(-4, 4)
        pts.append((x, y))
    pts.append((600, 380))
    pts.append((340, 380))
    m = Image.new("L", (w * 3, h * 3), 0)
    ImageDraw.Draw(m).polygon([(a * 3, b * 3) for a, b in pts], fill=255)
    return m.resize((w, h), Image.LANCZOS)


def castle_windows(img):
    d = ImageDraw.Draw(img, "RGBA")
    for x, y in [(380, 232), (384, 246), (449, 166), (452, 140), (437, 192), (437, 222),
                 (466, 220), (451, 232), (492, 248), (518, 238), (521, 252), (405, 250),
                 (416, 266), (470, 268), (388, 282), (520, 284)]:
        y += CASTLE_DY
        d.rectangle([x - 1, y - 1, x + 1, y + 2], fill=(255, 170, 60, 70))
        d.rectangle([x, y, x, y + 1], fill=(255, 214, 120, 255))


def pines(w, h, heights, rng, every=7, size=(10, 22)):
    def paint(d, k):
        x = rng.uniform(0, every)
        while x < w:
            y = heights[min(w - 1, int(x))] + 3
            th = rng.uniform(*size)
            tw = th * 0.32
            for j in range(3):
                yy = y - th * j / 3.2
                ww = tw * (1 - j * 0.25)
                d.polygon([((x - ww) * k, yy * k), (x * k, (yy - th * 0.48) * k),
                           ((x + ww) * k, yy * k)], fill=255)
            d.rectangle([(x - 0.6) * k, y * k, (x + 0.6) * k, (y + 4) * k], fill=255)
            x += rng.uniform(every * 0.5, every * 1.5)
    return supersampled((w, h), 3, paint)


def band(h, stops):
    return vgradient(1, h, [(p, (v,)) for p, v in stops])


def scene(rng):
    """Dusk landscape with a castle on a crag (no frame, no title)."""
    w, h = W, H
    sky = vgradient(w, h, [(0.00, (8, 8, 28)), (0.16, (24, 20, 58)),
                           (0.32, (70, 40, 92)), (0.44, (160, 76, 86)),
                           (0.53, (232, 134, 78)), (0.61, (252, 196, 118)),
                           (1.00, (255, 220, 150))])
    sun = (456, 286)
    glow = radial(w, h, *sun, 300, power=2.0)
    fill(sky, (255, 190, 100), scale_mask(glow, 0.6))
    fill(sky, (255, 244, 210), radial(w, h, *sun, 40, power=1.2))

    # stars in the dark upper sky
    d = ImageDraw.Draw(sky, "RGBA")
    for _ in range(130):
        x, y = rng.randrange(w), int(rng.random() ** 1.6 * 180)
        a = int(rng.uniform(60, 230) * (1 - y / 200))
        d.point((x, y), fill=(230, 230, 255, a))
        if rng.random() < 0.06:
            d.point([(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)],
                    fill=(200, 200, 255, a // 3))

    # long dusk clouds: dark bodies, lit pink/orange from below
    cl = fbm(w, h, 60, 6, rng, aspect=5.0)
    body = cl.point(lambda v: max(0, min(255, (v - 125) * 4)))
    body = ImageChops.multiply(body, band(h, [(0, 0), (0.1, 0), (0.22, 190), (0.42, 230), (0.55, 0), (1, 0)])
                               .resize((w, h)))
    under = ImageChops.subtract(body, shift(body, 0, -3)).filter(ImageFilter.GaussianBlur(1))
    cloud_col = vgradient(w, h, [(0, (44, 34, 78)), (0.2, (78, 52, 104)), (0.34, (140, 78, 118)),
                                 (0.46, (214, 116, 108)), (1, (240, 150, 110))])
    cloud_col = texture(cloud_col, cl, 0.6)
    sky.paste(cloud_col, (0, 0), scale_mask(body, 0.8))
    lit_col = vgradient(w, h, [(0, (120, 80, 150)), (0.3, (220, 120, 130)), (0.5, (255, 180, 110)),
                               (1, (255, 200, 130))])
    sky.paste(lit_col, (0, 0), ImageChops.multiply(under, radial(w, h, *sun, 420, power=0.6)))

    # mountain ranges, far to near, with mist between them
    far = ridge(w, 306, 104, rng, cell=170, sharp=0.7)
    paint_layer(sky, far, rng, (150, 96, 128), (214, 138, 122), tex=0.35,
                light=((255, 200, 150), 0.55, 70))
    mist = ImageChops.multiply(band(h, [(0, 0), (0.55, 0), (0.63, 190), (0.70, 0), (1, 0)]).resize((w, h)),
                               fbm(w, h, 90, 4, rng, aspect=3))
    fill(sky, (250, 176, 126), mist)
    mid = ridge(w, 338, 80, rng, cell=120, sharp=0.6)
    paint_layer(sky, mid, rng, (86, 54, 90), (126, 78, 98), tex=0.35,
                light=((240, 150, 120), 0.45, 50))
    mist2 = ImageChops.multiply(band(h, [(0, 0), (0.66, 0), (0.73, 140), (0.80, 0), (1, 0)]).resize((w, h)),
                                fbm(w, h, 80, 4, rng, aspect=3))
    fill(sky, (214, 132, 122), mist2)

    # castle on its crag, backlit by the low sun
    sil = ImageChops.lighter(castle_mask(w, h), crag_mask(w, h, rng))
    castle = vgradient(w, h, [(0, (34, 22, 44)), (0.6, (32, 22, 40)), (1, (20, 14, 24))])
    castle = texture(castle, fbm(w, h, 6, 3, rng), 0.15)
    sky.paste(castle, (0, 0), sil)
    rim = ImageChops.subtract(sil, shift(sil, -1, 1))
    rim = ImageChops.multiply(rim, radial(w, h, *sun, 190, power=0.7))
    fill(sky, (255, 176, 96), rim)
    castle_windows(sky)

    # near hills with pine forest
    near = ridge(w, 376, 46, rng, cell=200, sharp=0.2)
    nm = paint_layer(sky, near, rng, (34, 24, 40), (16, 12, 20), tex=0.3)
    trees = pines(w, h, near, rng, every=6, size=(9, 20))
    fill(sky, (24, 18, 30), ImageChops.subtract(trees, nm))
    low = ImageChops.multiply(band(h, [(0, 0), (0.72, 0), (0.78, 60), (0.82, 0), (1, 0)]).resize((w, h)),
                              fbm(w, h, 70, 4, rng, aspect=4))
    fill(sky, (120, 80, 110), low)

    # a few birds
    d = ImageDraw.Draw(sky)
    for bx, by, s in [(214, 186, 4), (226, 180, 3), (236, 191, 3), (205, 196, 2.5)]:
        d.line([(bx - s, by - s * 0.6), (bx, by), (bx + s, by - s * 0.6)], fill=(34, 22, 44), width=1)

    # gentle vignette
    vig = radial(w, h, w / 2, h * 0.45, 470, power=1.0)
    return ImageChops.multiply(sky, Image.merge("RGB", [vig.point(lambda v: 120 + v * 135 // 255)] * 3))


# ---------------------------------------------------------------- frames

def stone_frame(img, rng, width=10):
    w, h = img.size
    st = stone(w, h, rng)
    mask = Image.new("L", (w, h), 255)
    ImageDraw.Draw(mask).rectangle([width, width, w - 1 - width, h - 1 - width], fill=0)
    img.paste(st, (0, 0), mask)
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, 0, w - 1, h - 1], outline=(10, 8, 6))
    bevel(d, (1, 1, w - 2, h - 2), 2, (200, 188, 160, 150), (0, 0, 0, 150))
    bevel(d, (width - 4, width - 4, w - width + 3, h - width + 3), 1,
          (0, 0, 0, 140), (210, 196, 170, 120))
    # gold inner moulding
    d.rectangle([width - 2, width - 2, w - width + 1, h - width + 1], outline=(216, 168, 70))
    d.rectangle([width - 1, width - 1, w - width, h - width], outline=(118, 74, 22))
    d.rectangle([width - 3, width - 3, w - width + 2, h - width + 2], outline=(90, 56, 18))
    # corner studs
    for cx, cy in [(width / 2, width / 2), (w - 1 - width / 2, width / 2),
                   (width / 2, h - 1 - width / 2), (w - 1 - width / 2, h - 1 - width / 2)]:
        stud(img, cx, cy, 7)


def stud(img, cx, cy, r):
    d = ImageDraw.Draw(img, "RGBA")
    d.polygon([(cx, cy - r - 1), (cx + r + 1, cy), (cx, cy + r + 1), (cx - r - 1, cy)], fill=(40, 22, 6))
    d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=(196, 146, 54))
    d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy)], fill=(250, 220, 130))
    d.polygon([(cx, cy + r), (cx - r, cy), (cx, cy)], fill=(120, 72, 20))
    d.ellipse([cx - 1.5, cy - 1.5, cx + 1.5, cy + 1.5], fill=(255, 244, 200))


def ledge(img, rng, top):
    """Dark carved stone ledge from y=top down to the frame."""
    w, h = img.size
    st = stone(w, h - top, rng, dark=(30, 26, 26), light=(84, 76, 70))
    st = ImageChops.multiply(st, vgradient(w, h - top, [(0, (255, 255, 255)), (1, (170, 170, 170))]))
    img.paste(st, (0, top))
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, top - 4, w, top - 1], fill=(0, 0, 0, 90))
    gold_line(img, (0, top, w - 1, top + 1))
    d.line([(0, top + 2), (w, top + 2)], fill=(20, 12, 4, 200))
    d.line([(0, top + 3), (w, top + 3)], fill=(150, 140, 120, 60))


def trough(img, x, y, w, h):
    """Recessed channel whose inside is exactly (x, y, w, h)."""
    d = ImageDraw.Draw(img, "RGBA")
    bevel(d, (x - 2, y - 2, x + w + 1, y + h + 1), 2, (180, 150, 100, 255), (6, 4, 2, 255),
          sunken=True)
    d.rectangle([x - 3, y - 3, x + w + 2, y + h + 2], outline=(120, 80, 30, 200))
    inner = vgradient(w, h, [(0, (4, 3, 2)), (0.35, (16, 11, 8)), (1, (26, 18, 12))])
    inner = texture(inner, noise(w, h, 3, 3, random.Random(7)), 0.3)
    img.paste(inner, (x, y))


# ---------------------------------------------------------------- emblem

SHIELD_16 = [            # hand-placed 16 px icon: o outline, G/g gold, r field, V letter
    ".oooooooooooooo.",
    ".oGGGGGGGGGGGGo.",
    ".oGrrrrrrrrrrgo.",
    ".oGrVVrrrrVVrgo.",
    ".oGrVVrrrrVVrgo.",
    ".oGrVVrrrrVVrgo.",
    ".oGrrVVrrVVrrgo.",
    ".oGrrVVrrVVrrgo.",
    ".oGrrrVVVVrrrgo.",
    "..oGrrVVVVrrgo..",
    "..oGrrrVVrrrgo..",
    "...oGrrrrrrgo...",
    "....oGrrrrgo....",
    ".....oGrrgo.....",
    "......oGgo......",
    ".......oo.......",
]
SHIELD_16_COLORS = {"o": (40, 20, 6), "G": (250, 210, 110), "g": (184, 128, 40),
                    "r": (158, 26, 32), "V": (255, 236, 150)}


def shield_rgba(size):
    """Heraldic shield with a 'V' (RGBA).  16 px is pixel art; larger sizes
    are drawn at 8x and scaled down."""
    if size == 16:
        img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        for y, row in enumerate(SHIELD_16):
            for x, ch in enumerate(row):
                if ch != ".":
                    img.putpixel((x, y), SHIELD_16_COLORS[ch] + (255,))
        return img
    k = 8
    S = size * k
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    u = S / 64.0                                   # design units: 64 per side

    def shield_pts(i):
        pts = [(6 + i, 4 + i), (58 - i, 4 + i)]
        for t in [j / 12 for j in range(13)]:                 # right side to the point
            pts.append((lerp(58 - i, 32, t ** 1.6), lerp(30, 61 - i * 1.3, math.sin(t * math.pi / 2))))
        for t in [j / 12 for j in range(12, -1, -1)]:         # point back up the left side
            pts.append((lerp(6 + i, 32, t ** 1.6), lerp(30, 61 - i * 1.3, math.sin(t * math.pi / 2))))
        return [(x * u, y * u) for x, y in pts]

    d = ImageDraw.Draw(img)
    border = 3.6 if size <= 32 else 3.2
    d.polygon(shield_pts(-1.5), fill=(34, 18, 6, 255))                # dark outline
    d.polygon(shield_pts(0), fill=(226, 176, 66, 255))                # gold rim
    d.polygon(shield_pts(border), fill=(34, 18, 6, 255))
    d.polygon(shield_pts(border + 1.0), fill=(150, 24, 30, 255))     # crimson field
    # lighter upper-left half of the field for some depth
    field = Image.new("L", (S, S), 0)
    ImageDraw.Draw(field).polygon(shield_pts(border + 1.0), fill=255)
    half = Image.new("L", (S, S), 0)
    ImageDraw.Draw(half).polygon([(0, 0), (S, 0), (0, S)], fill=70)
    img.paste((210, 60, 60, 255), (0, 0), ImageChops.multiply(field, half))
    d.line(shield_pts(0.8)[:2], fill=(255, 238, 170, 255), width=int(u))   # rim highlight
    # the V, with a shadow, a lit left half and serifs
    vw, vt, vb, vl, vr = 7.0, 14, 49, 17, 47
    V = [(vl - vw / 2, vt), (vl + vw / 2, vt), (32, vb - vw * 1.4), (vr - vw / 2, vt),
         (vr + vw / 2, vt), (32 + vw * 0.45, vb), (32 - vw * 0.45, vb)]
    Vs = [(x * u, y * u) for x, y in V]
    d.polygon([(x + 1.2 * u, y + 1.4 * u) for x, y in Vs], fill=(40, 6, 8, 255))
    d.polygon(Vs, fill=(255, 226, 120, 255))
    d.polygon([Vs[0], Vs[1], ((32 - vw * 0.2) * u, (vb - vw * 1.2) * u),
               (32 * u, vb * u), Vs[6]], fill=(255, 246, 200, 255))
    for cx in (vl, vr):
        d.rectangle([(cx - vw / 2 - 2) * u, (vt - 0.5) * u, (cx + vw / 2 + 2) * u, (vt + 1.5) * u],
                    fill=(255, 236, 160, 255))
    return img.resize((size, size), Image.LANCZOS)


# ---------------------------------------------------------------- pictures

def make_main_background():
    rng = random.Random(1001)
    img = scene(rng)

    # title
    title_font = font(SERIF_BOLD, 76)
    m = text_mask((W, H), (W // 2, 72), "VARNHOLT", title_font, anchor="mm", tracking=6)
    engraved_gold(img, m, rng, shadow=(3, 4), outline=2, glow=((255, 150, 60), 10, 0.35))
    # ornament under the title
    d = ImageDraw.Draw(img, "RGBA")
    cy = 118
    for side in (-1, 1):
        x0, x1 = W // 2 + side * 16, W // 2 + side * 118
        d.line([(x0, cy + 1), (x1, cy + 1)], fill=(20, 10, 4, 160), width=2)
        d.line([(x0, cy), (x1, cy)], fill=(232, 186, 84), width=1)
        d.polygon([(x1, cy - 3), (x1 + side * 5, cy), (x1, cy + 3)], fill=(232, 186, 84))
    stud(img, W // 2, cy, 6)

    # bottom ledge with the progress trough and the version cartouche
    ledge(img, rng, 388)
    d = ImageDraw.Draw(img, "RGBA")
    vx, vy, vw, vh = VERSION
    d.rectangle([vx - 6, vy - 4, vx + vw + 5, vy + vh + 3], fill=(12, 9, 8, 230))
    bevel(d, (vx - 7, vy - 5, vx + vw + 6, vy + vh + 4), 1, (150, 120, 80, 220), (0, 0, 0, 220),
          sunken=True)
    # engraved groove to the left of the cartouche
    d.line([(26, 407), (vx - 20, 407)], fill=(10, 8, 6, 200))
    d.line([(26, 408), (vx - 20, 408)], fill=(140, 120, 90, 90))
    for x in (22, vx - 16):
        stud(img, x, 407.5, 3)
    trough(img, *STRIP)
    # emblem beside the trough
    em = shield_rgba(46)
    sh = Image.new("RGBA", em.size, (0, 0, 0, 0))
    sh.putalpha(em.getchannel("A").filter(ImageFilter.GaussianBlur(2)).point(lambda v: v * 3 // 4))
    img.paste((0, 0, 0), (541 + 2, 424 + 3), sh)
    img.paste(em, (541, 424), em)
    for x in (510, 610):
        stud(img, x, 447, 4)
    stone_frame(img, rng)
    return img


def make_progress():
    rng = random.Random(2002)
    w, h = STRIP[2], STRIP[3]
    base = vgradient(w, h, [(0.00, (120, 50, 8)), (0.08, (255, 236, 170)), (0.18, (255, 214, 96)),
                            (0.45, (242, 150, 34)), (0.75, (200, 80, 14)), (1.00, (92, 24, 4))])
    flow = fbm(w, h, 20, 5, rng, aspect=4.0)
    img = texture(base, flow, 0.55)
    # bright molten veins
    veins = fbm(w, h, 14, 4, rng, aspect=3.0)
    veins = veins.point(lambda v: max(0, 255 - abs(v - 128) * 12))
    vm = vgradient(w, h, [(0, (0,)), (0.3, (110,)), (0.8, (80,)), (1, (0,))])
    fill(img, (255, 226, 110), ImageChops.multiply(veins, vm))
    # embers
    d = ImageDraw.Draw(img, "RGBA")
    for _ in range(70):
        x, y = rng.randrange(w), rng.randrange(5, h - 3)
        d.point((x, y), fill=(255, 250, 210, rng.randrange(120, 255)))
    # top highlight and edge shading
    d.line([(0, 2), (w, 2)], fill=(255, 252, 230, 200))
    d.line([(0, 3), (w, 3)], fill=(255, 245, 200, 120))
    d.line([(0, 0), (w, 0)], fill=(60, 20, 0, 170))
    d.line([(0, h - 1), (w, h - 1)], fill=(40, 10, 0, 200))
    d.line([(0, 0), (0, h)], fill=(80, 30, 0, 150))
    return img


def check_box(state):
    """25x25 box. state: 'off' raised, 'on' raised+check, 'pressed' sunken+check."""
    img = Image.new("RGB", (CHECK, CHECK), (0, 0, 0))
    d = ImageDraw.Draw(img, "RGBA")
    sunken = state == "pressed"
    d.rectangle([0, 0, 24, 24], fill=(10, 6, 3))                        # outline
    d.rectangle([1, 1, 23, 23], fill=(150, 106, 42))                    # bronze rim
    bevel(d, (1, 1, 23, 23), 2, (250, 214, 130), (70, 40, 10), sunken=sunken)
    d.rectangle([4, 4, 20, 20], fill=(10, 6, 4))
    well = vgradient(15, 15, [(0, (22, 16, 14)), (1, (52, 38, 30))] if not sunken
                     else [(0, (12, 8, 6)), (1, (34, 24, 18))])
    img.paste(well, (5, 5))
    d.line([(5, 5), (19, 5)], fill=(0, 0, 0, 160))
    d.line([(5, 5), (5, 19)], fill=(0, 0, 0, 120))
    if state in ("on", "pressed"):
        o = 0.6 if sunken else 0.0

        def paint(dd, k):
            pts = [(7 + o, 12.5 + o), (11 + o, 17 + o), (19 + o, 6.5 + o)]
            dd.line([(x * k, y * k) for x, y in pts], fill=255, width=int(3.2 * k), joint="curve")

        m = supersampled((CHECK, CHECK), 4, paint)
        fill(img, (40, 10, 0), shift(m, 1, 1))
        fill(img, (255, 200, 70) if not sunken else (255, 222, 110), m)
        top = ImageChops.subtract(m, shift(m, 0, 1))
        fill(img, (255, 250, 210), scale_mask(top, 0.7))
        if sunken:
            glow = m.filter(ImageFilter.GaussianBlur(2.5))
            img = ImageChops.add(img, Image.merge("RGB", [scale_mask(glow, 0.35),
                                                          scale_mask(glow, 0.2), Image.new("L", img.size, 0)]))
    return img


def panel(img, rng, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    tex = stone(w, h, rng, dark=(26, 20, 18), light=(58, 46, 38))
    tex = ImageChops.blend(tex, Image.new("RGB", (w, h), (36, 28, 24)), 0.35)
    img.paste(tex, (x0, y0))
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([x0 - 5, y0 - 5, x1 + 5, y1 + 5], outline=(0, 0, 0, 120), width=2)
    d.rectangle([x0 - 3, y0 - 3, x1 + 3, y1 + 3], outline=(96, 60, 18))
    d.rectangle([x0 - 2, y0 - 2, x1 + 2, y1 + 2], outline=(226, 180, 80))
    d.rectangle([x0 - 1, y0 - 1, x1 + 1, y1 + 1], outline=(110, 68, 20))
    bevel(d, (x0, y0, x1, y1), 3, (0, 0, 0, 100), (255, 255, 255, 20))
    for cx, cy in [(x0 - 2, y0 - 2), (x1 + 2, y0 - 2), (x0 - 2, y1 + 2), (x1 + 2, y1 + 2)]:
        stud(img, cx, cy, 5)


def banner(img, rng, box):
    """Parchment scroll; the flat face covers exactly box (x, y, w, h)."""
    x, y, w, h = box
    px0, py0, px1, py1 = x - 4, y - 4, x + w + 3, y + h + 3
    pw, ph = px1 - px0 + 1, py1 - py0 + 1
    parch = gradient_map(fbm(pw, ph, 30, 6, rng),
                         [(0, (200, 170, 118)), (0.5, (232, 212, 168)), (1, (246, 232, 196))])
    parch = texture(parch, noise(pw, ph, 1, 1, rng), 0.2)
    edge = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(edge).rectangle([5, 3, pw - 6, ph - 4], fill=255)
    edge = ImageOps.invert(edge.filter(ImageFilter.GaussianBlur(4)))
    fill(parch, (120, 78, 34), scale_mask(edge, 0.75))
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([px0 + 3, py0 + 4, px1 + 3, py1 + 5], fill=(0, 0, 0, 110))   # shadow
    img.paste(parch, (px0, py0))
    d.rectangle([px0, py0, px1, py1], outline=(70, 42, 14))
    # rolled ends
    for side in (0, 1):
        rx0 = px0 - 14 if side == 0 else px1 + 1
        roll = hgradient(14, ph + 10, [(0, (110, 72, 32)), (0.35, (240, 220, 176)),
                                       (0.7, (186, 150, 96)), (1, (92, 58, 24))])
        rm = Image.new("L", roll.size, 0)
        ImageDraw.Draw(rm).rounded_rectangle([0, 0, 13, ph + 9], radius=6, fill=255)
        d.rounded_rectangle([rx0 - 1, py0 - 6, rx0 + 14, py1 + 6], radius=7, fill=(50, 28, 8))
        img.paste(roll, (rx0, py0 - 5), rm)
        d.line([(rx0 + 3, py0 - 2), (rx0 + 3, py1 + 2)], fill=(255, 246, 210, 140))
    # thin red-brown rules near the top and bottom of the face
    for yy in (y + 1, y + h - 2):
        d.line([(x + 10, yy), (x + w - 11, yy)], fill=(140, 60, 30, 130))


def button_face(bg, caption, lit, rng):
    """115x37 button on top of bg (the background crop at its place)."""
    img = bg.copy()
    w, fh = BUTTON_W, BUTTON_AREA_H  # the plate fills the click area; its shadow lies below
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([1, 3, w - 1, fh + 3], radius=5, fill=(0, 0, 0, 120))   # drop shadow
    d.rounded_rectangle([2, 2, w, fh + 2], radius=5, fill=(0, 0, 0, 80))
    plate = Image.new("L", (w, BUTTON_FACE_H), 0)
    ImageDraw.Draw(plate).rounded_rectangle([0, 0, w - 1, fh - 1], radius=5, fill=255)
    d.rounded_rectangle([0, 0, w - 1, fh - 1], radius=5, fill=(30, 16, 4))
    rim = vgradient(w, fh, [(0, (255, 230, 150)), (0.5, (200, 146, 56)), (1, (110, 64, 16))] if lit else
                    [(0, (226, 186, 104)), (0.5, (164, 116, 44)), (1, (90, 52, 14))])
    rm = Image.new("L", (w, BUTTON_FACE_H), 0)
    ImageDraw.Draw(rm).rounded_rectangle([1, 1, w - 2, fh - 2], radius=4, fill=255)
    img.paste(rim, (0, 0), rm.crop((0, 0, w, fh)))
    fm = Image.new("L", (w, BUTTON_FACE_H), 0)
    ImageDraw.Draw(fm).rounded_rectangle([4, 4, w - 5, fh - 5], radius=3, fill=255)
    face_stops = ([(0, (130, 50, 20)), (0.5, (96, 30, 12)), (1, (60, 18, 8))] if lit else
                  [(0, (70, 56, 46)), (0.5, (44, 34, 28)), (1, (28, 22, 18))])
    face = vgradient(w, BUTTON_FACE_H, face_stops)
    face = texture(face, fbm(w, BUTTON_FACE_H, 12, 4, rng), 0.35)
    if lit:
        g = radial(w, BUTTON_FACE_H, w / 2, fh / 2, 60, power=1.4)
        fill(face, (255, 130, 40), scale_mask(g, 0.45))
    d.rounded_rectangle([3, 3, w - 4, fh - 4], radius=3, fill=(24, 12, 4))
    img.paste(face, (0, 0), fm)
    d.line([(6, 5), (w - 7, 5)], fill=(255, 255, 255, 50 if lit else 30))
    # caption
    f = font(SERIF_BOLD, 16)
    m = text_mask((w, BUTTON_FACE_H), (w / 2, fh / 2 + 0.5), caption, f, anchor="mm")
    if lit:
        halo = m.filter(ImageFilter.MaxFilter(3)).filter(ImageFilter.GaussianBlur(3))
        fill(img, (255, 190, 70), scale_mask(halo, 0.9))
        fill(img, (40, 12, 0), scale_mask(shift(m, 1, 1), 0.8))
        gold = vgradient(w, BUTTON_FACE_H, [(0, (255, 255, 230)), (0.45, (255, 236, 150)), (0.8, (255, 196, 80)),
                                    (1, (255, 180, 60))])
        img.paste(gold, (0, 0), m)
    else:
        fill(img, (0, 0, 0), scale_mask(shift(m, 1, 1), 0.9))
        light = vgradient(w, BUTTON_FACE_H, [(0, (250, 236, 200)), (0.5, (226, 204, 160)), (1, (190, 160, 110))])
        img.paste(light, (0, 0), m)
    return img


def make_options_background():
    rng = random.Random(3003)
    img = scene(random.Random(1001))
    img = img.filter(ImageFilter.GaussianBlur(1.5))
    img = ImageChops.multiply(img, Image.new("RGB", img.size, (176, 160, 172)))
    panel(img, rng, (82, 86, 557, 390))
    banner(img, rng, HEADING)

    d = ImageDraw.Draw(img, "RGBA")
    for i, y in enumerate(ROWS_Y):
        # caption slot: a slightly darker recess behind the white text
        d.rectangle([CAPTION_X - 3, y - 1, CAPTION_X + CAPTION_W + 2, y + 25], fill=(0, 0, 0, 70))
        d.line([(CAPTION_X - 3, y - 2), (CAPTION_X + CAPTION_W + 2, y - 2)], fill=(0, 0, 0, 60))
        d.line([(CAPTION_X - 3, y + 26), (CAPTION_X + CAPTION_W + 2, y + 26)], fill=(255, 220, 160, 22))
        if i < len(ROWS_Y) - 1:                                 # divider between rows
            yy = y + 29
            d.line([(OFF_BOX_X + 8, yy), (CAPTION_X + CAPTION_W - 8, yy)], fill=(150, 110, 50, 70))
        img.paste(check_box("pressed"), (OFF_BOX_X, y))

    ledge(img, rng, 400)
    for x in (40, 600):
        stud(img, x, 430, 5)
    plain = img.copy()                  # ledge without buttons, for the normal faces
    for name, caption, x in BUTTONS:
        bg = img.crop((x, BUTTON_Y, x + BUTTON_W, BUTTON_Y + BUTTON_FACE_H))
        img.paste(button_face(bg, caption, True, random.Random(x)), (x, BUTTON_Y))
    stone_frame(img, rng)
    return img, plain


# ---------------------------------------------------------------- icon

def icon_entry(rgba, colors):
    """BITMAPINFOHEADER + palette + XOR bits + AND mask for one ICO image."""
    w, h = rgba.size
    bpp = 4 if colors == 16 else 8
    alpha = rgba.getchannel("A")
    opaque = alpha.point(lambda v: 255 if v >= 128 else 0)
    rgb = Image.new("RGB", rgba.size, (34, 18, 6))           # edge colour
    rgb.paste(rgba.convert("RGB"), (0, 0), alpha)
    # Quantise the visible pixels to colors-1 entries; the last entry is
    # black, used for transparent pixels (XOR 0 under AND 1).
    q = rgb.quantize(colors=colors - 1, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[:3 * (colors - 1)]
    pal += [0] * (3 * (colors - 1) - len(pal))
    pal += [0, 0, 0]
    black = colors - 1
    idx = list(q.getdata())
    mask = list(opaque.getdata())
    idx = [i if m else black for i, m in zip(idx, mask)]

    xor_stride = ((w * bpp + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor = bytearray()
    andm = bytearray()
    for y in range(h - 1, -1, -1):                           # bottom-up rows
        row = idx[y * w:(y + 1) * w]
        if bpp == 8:
            bits = bytes(row)
        else:
            bits = bytes((row[i] << 4) | (row[i + 1] if i + 1 < w else 0) for i in range(0, w, 2))
        xor += bits + b"\0" * (xor_stride - len(bits))
        mrow = bytearray(and_stride)
        for x in range(w):
            if not mask[y * w + x]:
                mrow[x // 8] |= 0x80 >> (x % 8)
        andm += mrow
    palette = b"".join(struct.pack("<BBBB", pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0)
                       for i in range(colors))
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, len(xor) + len(andm),
                         0, 0, colors, 0)
    # The image as Windows shows it: palette colours where the mask is clear, nothing elsewhere.
    shown = Image.new("RGBA", (w, h))
    shown.putdata([tuple(pal[3 * i:3 * i + 3]) + (255,) if m else (0, 0, 0, 0) for i, m in zip(idx, mask)])
    return bpp, header + palette + bytes(xor) + bytes(andm), shown


def make_icon(path, png_path):
    images = []
    for size in (16, 32, 64):
        art = shield_rgba(size)
        for colors in (16, 256):
            bpp, data, shown = icon_entry(art, colors)
            images.append((size, colors, bpp, data))
            if size == 64 and colors == 256:
                shown.save(png_path, optimize=True)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colors, bpp, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colors if colors < 256 else 0, 0,
                           1, bpp, len(data), offset)
        offset += len(data)
    out += b"".join(d for *_, d in images)
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- main

def main():
    save_jpeg(make_main_background(), "main_background.jpg")
    save_jpeg(make_progress(), "progress.jpg", small=True)

    opt, plain = make_options_background()
    save_jpeg(opt, "options_background.jpg")

    save_jpeg(check_box("off"), "check_off.jpg", small=True)
    # The On picture is drawn at x = ON_BOX_X = OFF_BOX_X + 1: its columns are the box's
    # columns 1..24 plus one column of the panel just right of the box.
    wide = Image.new("RGB", (CHECK + 1, CHECK))
    wide.paste(check_box("on"), (0, 0))
    x = OFF_BOX_X + CHECK
    strip = [opt.crop((x, y, x + 1, y + CHECK)) for y in ROWS_Y]
    avg = strip[0]
    for n, s in enumerate(strip[1:], 2):
        avg = Image.blend(avg, s, 1 / n)
    wide.paste(avg, (CHECK, 0))
    save_jpeg(wide.crop((1, 0, CHECK + 1, CHECK)), "check_on.jpg", small=True)

    # Normal button faces sit on the same ledge as the lit ones in the background.
    for name, caption, x in BUTTONS:
        bg = plain.crop((x, BUTTON_Y, x + BUTTON_W, BUTTON_Y + BUTTON_FACE_H))
        save_jpeg(button_face(bg, caption, False, random.Random(x)), name, small=True)

    make_icon(os.path.join(OUT, "zembra.ico"), os.path.join(OUT, "zembra.png"))


if __name__ == "__main__":
    main()

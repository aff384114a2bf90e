#!/usr/bin/env python3
"""Lays the rendered pictures out as the game's home, game and game-over screens would, to
judge the art by eye. Needs ImageMagick's convert and a built asset tree.

usage: mock-screens.py ASSETS PROFILE FRAME OUTDIR [SKY]
  ASSETS   the built asset root (build/assets)
  PROFILE  a profile folder, e.g. iphone6, or "root" for the fallback set
  FRAME    screen size in pixels, e.g. 720x1280
  SKY      1, 2 or 3: the sky under the game (default 2)
Writes OUTDIR/PROFILE-FRAME-{home,game,over}.png at the screen's own pixel size.

The positions follow the game's layout rules and its per-profile layout values; the
iphonesd and fallback values are the iphone4 ones.
"""
import math
import os
import subprocess
import sys

DESIGN = {"iphonesd": (320, 480), "iphone4": (320, 480), "iphone5": (320, 568),
          "iphone6": (375, 667), "ipadsd": (768, 1024), "iphone6plus": (414, 736),
          "ipadhd": (768, 1024), "tabpro84": (768, 1024), "root": (320, 480)}

PHONE4 = dict(spacing=210, seat=-20, logo_gap=50, title_gap=30, lb_gap=30, button_gap=25,
              caption=(8, 10), value_gap=5, font2=16, font3=18,
              clouds=[(128.5, 58), (259, 177.5), (69, 214)],
              score=(54, 95), best=(54, 51), medal=(161, 72.5))
PHONE5 = dict(PHONE4, logo_gap=65, font2=18, font3=20,
              clouds=[(132.5, 69), (267, 213), (47, 254)],
              score=(62, 113), best=(62, 59), medal=(190, 87))
PHONE6 = dict(PHONE5, spacing=240, seat=-25, logo_gap=75,
              clouds=[(132.5, 82), (314, 252), (53.5, 297.5)],
              score=(75, 137), best=(75, 75), medal=(225, 100))
PHONE6PLUS = dict(PHONE6, clouds=[(155, 85), (347.5, 274), (58.5, 329)],
                  score=(83, 147), best=(83, 78), medal=(245, 105.5))
TABLET = dict(spacing=400, seat=-40, logo_gap=125, title_gap=60, lb_gap=60, button_gap=50,
              caption=(10, 15), value_gap=10, font2=24, font3=30,
              clouds=[(304.5, 137.5), (614, 424.5), (166, 508)],
              score=(127, 225), best=(127, 115), medal=(384.5, 162.5))
LAYOUT = {"iphonesd": PHONE4, "iphone4": PHONE4, "root": PHONE4, "iphone5": PHONE5,
          "iphone6": PHONE6, "iphone6plus": PHONE6PLUS, "ipadsd": TABLET, "ipadhd": TABLET,
          "tabpro84": TABLET}


def identify(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


class Screen:
    """A canvas of the visible area in texture pixels (points times the content scale)."""

    def __init__(self, assets, profile, frame):
        self.folder = assets if profile == "root" else os.path.join(assets, profile)
        self.fonts = os.path.join(assets, "common", "fonts", "CarterOne.ttf")
        dw, dh = DESIGN[profile]
        self.f = min(1536 / dw, 2272 / dh)
        scale = frame[0] / dw
        self.w, self.h = dw, math.ceil(frame[1] / scale)
        self.ops = []

    def size(self, name):
        px = identify(os.path.join(self.folder, name + ".png"))
        return px[0] / self.f, px[1] / self.f

    def put(self, name, x, y, anchor=(0.5, 0.5), scale=1.0):
        """Places picture NAME with its anchor at (x, y) points, origin bottom-left."""
        w, h = self.size(name)
        w, h = w * scale, h * scale
        left = (x - anchor[0] * w) * self.f
        top = (self.h - (y + (1 - anchor[1]) * h)) * self.f
        self.ops += ["(", os.path.join(self.folder, name + ".png"),
                     "-resize", "%dx%d!" % (round(w * self.f), round(h * self.f)), ")",
                     "-geometry", "%+d%+d" % (round(left), round(top)), "-composite"]

    def background(self, name):
        # The screen base's fit: one axis decides, width first.
        w, h = self.size(name)
        s = 1.0
        if self.w > w:
            s = (self.w + 1) / w
        elif self.h > h:
            s = (self.h + 1) / h
        self.put(name, self.w / 2, self.h / 2, scale=s)

    def text(self, value, size, x, y, anchor):
        """A label in the game's font, white with the game's gold outline."""
        px = size * self.f
        gravity = {(0, 1): "NorthWest", (0.5, 1): "North", (0.5, 0.5): "Center"}[anchor]
        # Approximate the label box by the font size; good enough to judge the spacing.
        box_w, box_h = px * 0.62 * len(value) + 4 * self.f, px * 1.25
        left = x * self.f - anchor[0] * box_w
        top = (self.h - y) * self.f - (1 - anchor[1]) * box_h
        self.ops += ["(", "-size", "%dx%d" % (box_w, box_h), "xc:none", "-font", self.fonts,
                     "-pointsize", "%.1f" % px, "-gravity", gravity,
                     "-stroke", "rgb(190,138,44)", "-strokewidth", "%.1f" % (4 * self.f),
                     "-fill", "white", "-annotate", "+0+0", value,
                     "-stroke", "none", "-annotate", "+0+0", value, ")",
                     "-gravity", "NorthWest",
                     "-geometry", "%+d%+d" % (round(left), round(top)), "-composite"]

    def save(self, path, frame):
        canvas = ["-size", "%dx%d" % (round(self.w * self.f), round(self.h * self.f)),
                  "xc:black"]
        subprocess.run(["convert"] + canvas + self.ops +
                       ["-resize", "%dx%d!" % frame, path], check=True)


def game(screen, lay, sky):
    T, R = screen.h, screen.w
    screen.background("bg_%d" % sky)
    for cx, dy in lay["clouds"]:
        screen.put("cloud_%d" % (lay["clouds"].index((cx, dy)) + 1), cx, T - dy)
    nw, nh = screen.size("nest")
    n = int(T / lay["spacing"] + 2)
    nests = []
    for i in range(n):
        r = (R / 4) * (0.3 if i % 2 == 0 else 0.6)
        x = int(nw / 2 + r) if i % 2 == 0 else int(R / 2 + r)
        nests.append((x, i * lay["spacing"] + T / 5))
    ex, ey = nests[0][0], nests[0][1] + nh / 2 + lay["seat"]
    screen.put("egg", ex, ey, anchor=(0.5, 0))
    for x, y in nests:
        screen.put("nest", x, y)
    cap = lay["caption"]
    screen.text("Score", lay["font2"], cap[0], T - cap[1], (0, 1))
    cw = lay["font2"] * 0.62 * 5 + 4
    screen.text("27", lay["font3"], cap[0] + cw / 2, T - cap[1] - lay["font2"] - lay["value_gap"],
                (0.5, 1))


def home(screen, lay):
    T, R = screen.h, screen.w
    screen.background("bg_1")
    for i in range(3):
        cx, dy = lay["clouds"][i]
        screen.put("cloud_%d" % (i + 1), cx, T - dy)
    pw, ph = screen.size("play")
    px, py = R / 2, T / 2 - ph / 2.5
    screen.put("play", px, py)
    lw, lh = screen.size("logo")
    screen.put("logo", px, py + ph / 2 + lh / 2 + lay["logo_gap"])
    mw, mh = screen.size("music")
    my = py - ph
    screen.put("music", 10, my, anchor=(0, 1))
    screen.put("sound", 10, my - (10 + mw), anchor=(0, 1))
    screen.put("rate", R - 10, my, anchor=(1, 1))


def over(screen, lay):
    T, R = screen.h, screen.w
    screen.background("over_bg")
    cx, cy = R / 2, T / 2
    rw, rh = screen.size("replay")
    ry = cy - rh / 2.5
    bw, bh = screen.size("over_box")
    by = ry + bh / 2
    tw, th = screen.size("over_text")
    screen.put("over_box", cx, by)
    screen.put("over_text", cx, by + bh / 2 + th / 2 + lay["title_gap"])
    left, bottom = cx - bw / 2, by - bh / 2
    screen.put("egg_gold", left + lay["medal"][0], bottom + lay["medal"][1])
    screen.text("73", lay["font3"], left + lay["score"][0], bottom + lay["score"][1], (0.5, 0.5))
    screen.text("128", lay["font3"], left + lay["best"][0], bottom + lay["best"][1], (0.5, 0.5))
    screen.put("replay", cx, ry)
    lw, lh = screen.size("leaderboard")
    ly = ry - rh / 2 - lh / 2 - lay["lb_gap"]
    screen.put("leaderboard", cx, ly)
    sw, _ = screen.size("share")
    hw, _ = screen.size("home")
    screen.put("share", cx + lw / 2 + sw / 2 + lay["button_gap"], ly)
    screen.put("home", cx - lw / 2 - hw / 2 - lay["button_gap"], ly)


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    assets, profile, frame_text, outdir = argv[1:5]
    sky = int(argv[5]) if len(argv) > 5 else 2
    frame = tuple(int(v) for v in frame_text.split("x"))
    lay = LAYOUT[profile]
    os.makedirs(outdir, exist_ok=True)
    base = os.path.join(outdir, "%s-%s" % (profile, frame_text))

    s = Screen(assets, profile, frame)
    home(s, lay)
    s.save(base + "-home.png", frame)

    s = Screen(assets, profile, frame)
    game(s, lay, sky)
    s.save(base + "-game.png", frame)

    over_screen = Screen(assets, profile, frame)
    game(over_screen, lay, sky)
    over(over_screen, lay)
    over_screen.save(base + "-over.png", frame)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Meshes and pictures of the field objects, markings, signs and traffic lights.

make_field.py FOLDER writes FOLDER/meshes/field.gltf and FOLDER/textures/*.png into a
staged "level_depends" folder. Standard library only; the output depends on this script
alone.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dfgltf  # noqa: E402
import dfpng  # noqa: E402

# Hill: up 10 m to 1 m, 8 m flat top, down 10 m; 4 m wide; origin at the foot of the up
# ramp's centre line (the ramp runs along +z).
HILL_UP, HILL_TOP, HILL_DOWN, HILL_H, HILL_W = 10.0, 8.0, 10.0, 1.0, 4.0


def unit_box():
    p = dfgltf.Part()
    p.box((0, 0.5, 0), (1, 1, 1))
    return [p]


def centred_box():
    p = dfgltf.Part()
    p.box((0, 0, 0), (1, 1, 1))
    return [p]


def slab():
    p = dfgltf.Part()
    p.box((0, 0.025, 0), (1, 0.05, 1))
    return [p]


def flat(y=0.004):
    p = dfgltf.Part()
    p.flat((0, y, 0), (1, 1))
    return [p]


def bay():
    p = dfgltf.Part()
    p.flat((0, 0, 0), (1, 1))
    return [p]


def hill():
    top, side = dfgltf.Part(), dfgltf.Part()
    hw = HILL_W / 2
    z0, z1, z2, z3 = 0.0, HILL_UP, HILL_UP + HILL_TOP, HILL_UP + HILL_TOP + HILL_DOWN
    profile = [(z0, 0.0), (z1, HILL_H), (z2, HILL_H), (z3, 0.0)]
    for (za, ya), (zb, yb) in zip(profile, profile[1:]):
        n = dfgltf._norm((0, zb - za, -(yb - ya)))
        top.quad([(-hw, ya, za), (hw, ya, za), (hw, yb, zb), (-hw, yb, zb)], n,
                 ((0, 0), (1, 0), (1, (zb - za) / 4), (0, (zb - za) / 4)))
    for x, nx in ((-hw, -1), (hw, 1)):
        side.quad([(x, 0, z0), (x, HILL_H, z1), (x, HILL_H, z2), (x, 0, z3)], (nx, 0, 0))
    return [top, side]


def pole():
    p = dfgltf.Part()
    p.cylinder((0, 0, 0), 0.05, 1.0, sides=10)
    return [p]


def tree():
    trunk, crown = dfgltf.Part(), dfgltf.Part()
    trunk.cylinder((0, 0, 0), 0.15, 1.6, sides=8)
    crown.cylinder((0, 1.2, 0), 1.2, 3.0, sides=10, top_radius=0.0)
    return [trunk, crown]


def shed():
    walls, roof = dfgltf.Part(), dfgltf.Part()
    walls.box((0, 1.5, 0), (6, 3, 4), uv_scale=(3, 2))
    roof.box((0, 3.1, 0), (6.4, 0.2, 4.4))
    return [walls, roof]


def fence():
    posts, rails = dfgltf.Part(), dfgltf.Part()
    for x in (-1.0, 1.0):
        posts.box((x, 0.6, 0), (0.08, 1.2, 0.08))
    for y in (0.4, 1.0):
        rails.box((0, y, 0), (2.0, 0.08, 0.04))
    return [posts, rails]


def sign(shape):
    """A sign on a 2.2 m post facing -z (towards the traffic coming along +z)."""
    post, back, face = dfgltf.Part(), dfgltf.Part(), dfgltf.Part()
    post.cylinder((0, 0, 0.03), 0.04, 2.2, sides=8)
    if shape == "disc":
        back.disc((0, 2.4, 0.0), 0.42, 1)
        face.disc((0, 2.4, -0.005), 0.4, -1)
    elif shape == "triangle":
        h = 0.8
        corners = [(-0.45, 2.0, -0.005), (0.45, 2.0, -0.005), (0, 2.0 + h, -0.005)]
        ids = [face.vertex(c, (0, 0, -1), (0.5 + c[0], 1 - (c[1] - 2.0) / h)) for c in corners]
        face.tri.append(tuple(ids))
        ids = [back.vertex((c[0], c[1], 0.0), (0, 0, 1), (0, 0)) for c in corners]
        back.tri.append(tuple(ids))
    else:
        back.board((0, 2.4, 0.0), (0.8, 0.8), 1)
        face.board((0, 2.4, -0.005), (0.76, 0.76), -1)
    return [post, back, face]


def traffic_light():
    """Pole and housing; the lamps and digits are objects of their own in the template."""
    pole_part, housing = dfgltf.Part(), dfgltf.Part()
    pole_part.cylinder((0, 0, 0.2), 0.08, 3.0, sides=10)
    housing.box((0, 3.6, 0), (0.4, 1.2, 0.3))
    housing.box((0, 4.35, 0), (0.4, 0.3, 0.3))
    return [pole_part, housing]


def lamp_disc():
    p = dfgltf.Part()
    p.disc((0, 0, 0), 0.13, -1)
    return [p]


def digit_cell():
    # One cell of the digit atlas (3 x 6 cells, digit 0 in the top left cell).
    p = dfgltf.Part()
    p.board((0, 0, 0), (0.14, 0.2), -1, uv_rect=(0, 0, 1 / 3, 1 / 6))
    return [p]


def shelter():
    roof, posts = dfgltf.Part(), dfgltf.Part()
    roof.box((0, 2.6, 0), (3.0, 0.1, 1.4))
    for x in (-1.4, 1.4):
        posts.box((x, 1.3, -0.6), (0.08, 2.6, 0.08))
    posts.box((0, 1.3, 0.65), (3.0, 2.6, 0.04))
    return [roof, posts]


def bay_outline():
    """A reverse-parking bay's lines: 2.6 m wide, 5.5 m deep inside, 0.15 m lines, open at
    the entry (-z) side."""
    p = dfgltf.Part()
    w, d, t = 2.6, 5.5, 0.15
    y = 0.004
    p.flat((-(w + t) / 2, y, 0), (t, d))
    p.flat(((w + t) / 2, y, 0), (t, d))
    p.flat((0, y, (d + t) / 2), (w + 2 * t, t))
    return [p]


def marker():
    p = dfgltf.Part()
    p.cylinder((0, 0, 0), 0.3, 0.02, sides=16)
    return [p]


def write_pictures(folder):
    tex = os.path.join(folder, "textures")
    os.makedirs(tex, exist_ok=True)

    def asphalt(x, y):
        n = dfpng.noise(x, y, 1) * 26
        return (58 + n, 60 + n, 64 + n, 255)

    def grass(x, y):
        n = dfpng.noise(x // 2, y // 2, 2)
        return (52 + 30 * n, 110 + 40 * n, 40 + 20 * n, 255)

    def concrete(x, y):
        n = dfpng.noise(x, y, 3) * 20
        return (160 + n, 158 + n, 150 + n, 255)

    dfpng.write_png(os.path.join(tex, "asphalt.png"), 64, 64, asphalt)
    dfpng.write_png(os.path.join(tex, "grass.png"), 64, 64, grass)
    dfpng.write_png(os.path.join(tex, "concrete.png"), 64, 64, concrete)
    dfpng.write_png(os.path.join(tex, "dashes.png"), 4, 64, lambda x, y: (255, 255, 255, 255 if y < 24 else 0))
    dfpng.write_png(os.path.join(tex, "stripes.png"), 64, 4, lambda x, y: (255, 255, 255, 255 if x % 32 < 16 else 0))

    # Marking atlas 256 x 256: four arrows in 128 x 128 cells (straight, left, right, U-turn).
    def arrow_cell(kind, u, v):
        # u, v in 0..1, v down; the arrow points up the picture.
        shaft = abs(u - 0.5) < 0.06 and 0.45 < v < 0.95
        head = 0.1 < v < 0.45 and abs(u - 0.5) < (v - 0.1) * 0.6
        if kind == "straight":
            return shaft or head
        if kind in ("left", "right"):
            s = -1 if kind == "left" else 1
            stem = abs(u - 0.5) < 0.06 and 0.5 < v < 0.95
            bar = abs(v - 0.5) < 0.06 and 0.5 <= 0.5 + s * (u - 0.5) < 0.8
            # The head: from its tip at 0.45 beside the stem back to the bar.
            t = (0.5 + s * 0.45 - u) * s
            point = 0.0 <= t < 0.2 and abs(v - 0.5) < t * 0.75
            return stem or bar or point
        if kind == "uturn":
            r = math.hypot(u - 0.5, v - 0.45)
            arc = 0.14 < r < 0.26 and v < 0.45
            left_leg = abs(u - 0.3) < 0.06 and 0.45 <= v < 0.95
            right_leg = abs(u - 0.7) < 0.06 and 0.45 <= v < 0.6
            tip = 0.6 <= v < 0.85 and abs(u - 0.7) < (0.85 - v) * 0.6
            return arc or left_leg or right_leg or tip
        return False

    kinds = [["straight", "left"], ["right", "uturn"]]

    def marks(x, y):
        cell = kinds[y // 128][x // 128]
        lit = arrow_cell(cell, (x % 128) / 128.0, (y % 128) / 128.0)
        return (255, 255, 255, 255 if lit else 0)

    dfpng.write_png(os.path.join(tex, "marks.png"), 256, 256, marks)

    def digits(x, y):
        col, row = x // 64, y // 64
        d = row * 3 + col
        if d > 9:
            return (0, 0, 0, 255)
        lit = dfpng.digit_lit(d, (x % 64) / 64.0, (y % 64) / 64.0)
        return (255, 255, 255, 255) if lit else (10, 10, 10, 255)

    dfpng.write_png(os.path.join(tex, "digits.png"), 192, 384, digits)

    def round_sign(border, fill, glyph):
        def pixel(x, y):
            u, v = (x + 0.5) / 64 - 0.5, (y + 0.5) / 64 - 0.5
            r = math.hypot(u, v)
            if r > 0.5:
                return (0, 0, 0, 0)
            if r > 0.4:
                return border + (255,)
            if glyph(u, v):
                return (20, 20, 20, 255)
            return fill + (255,)
        return pixel

    def speed30(u, v):
        # "30" in two seven-segment cells.
        if abs(v) > 0.22:
            return False
        if -0.24 < u < -0.02:
            return dfpng.digit_lit(3, (u + 0.24) / 0.22, (v + 0.22) / 0.44)
        if 0.02 < u < 0.24:
            return dfpng.digit_lit(0, (u - 0.02) / 0.22, (v + 0.22) / 0.44)
        return False

    dfpng.write_png(os.path.join(tex, "sign_speed30.png"), 64, 64, round_sign((200, 20, 20), (250, 250, 250), speed30))

    def triangle_sign(glyph):
        def pixel(x, y):
            u, v = (x + 0.5) / 64, (y + 0.5) / 64
            inside = v > 0.1 and abs(u - 0.5) < (v - 0.1) * 0.58 and v < 0.95
            if not inside:
                return (0, 0, 0, 0)
            edge = v > 0.86 or abs(u - 0.5) > (v - 0.1) * 0.58 - 0.07
            if edge:
                return (20, 20, 20, 255)
            return (20, 20, 20, 255) if glyph(u, v) else (245, 200, 30, 255)
        return pixel

    def children(u, v):
        head1 = math.hypot(u - 0.42, v - 0.45) < 0.05
        head2 = math.hypot(u - 0.58, v - 0.5) < 0.045
        body1 = abs(u - 0.42) < 0.035 and 0.5 < v < 0.72
        body2 = abs(u - 0.58) < 0.03 and 0.55 < v < 0.74
        return head1 or head2 or body1 or body2

    def walker(u, v):
        head = math.hypot(u - 0.5, v - 0.42) < 0.05
        body = abs(u - 0.5) < 0.03 and 0.47 < v < 0.65
        legs = 0.65 < v < 0.8 and (abs(u - 0.5 - (v - 0.65)) < 0.03 or abs(u - 0.5 + (v - 0.65)) < 0.03)
        return head or body or legs

    dfpng.write_png(os.path.join(tex, "sign_school.png"), 64, 64, triangle_sign(children))
    dfpng.write_png(os.path.join(tex, "sign_crosswalk.png"), 64, 64, triangle_sign(walker))

    def bus(x, y):
        u, v = (x + 0.5) / 64, (y + 0.5) / 64
        body = 0.2 < u < 0.8 and 0.3 < v < 0.65
        window = 0.26 < u < 0.74 and 0.35 < v < 0.48
        wheel = math.hypot(u - 0.32, v - 0.68) < 0.06 or math.hypot(u - 0.68, v - 0.68) < 0.06
        if window:
            return (30, 80, 170, 255)
        if body or wheel:
            return (250, 250, 250, 255)
        return (30, 80, 170, 255)

    dfpng.write_png(os.path.join(tex, "sign_bus.png"), 64, 64, bus)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_field.py FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "meshes"), exist_ok=True)
    dfgltf.write_gltf(os.path.join(folder, "meshes", "field.gltf"), [
        ("Box", unit_box()),
        ("BoxCentred", centred_box()),
        ("Slab", slab()),
        ("Flat", flat()),
        ("Bay", bay()),
        ("Hill", hill()),
        ("Pole", pole()),
        ("Tree", tree()),
        ("Shed", shed()),
        ("Fence", fence()),
        ("SignDisc", sign("disc")),
        ("SignTriangle", sign("triangle")),
        ("SignSquare", sign("square")),
        ("TrafficLight", traffic_light()),
        ("Lamp", lamp_disc()),
        ("Digit", digit_cell()),
        ("Shelter", shelter()),
        ("Marker", marker()),
        ("BayOutline", bay_outline()),
    ])
    write_pictures(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())

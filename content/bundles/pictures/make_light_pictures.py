#!/usr/bin/env python3
"""The light exam's backgrounds: a night road seen from the driver's seat.

make_light_pictures.py FOLDER writes FOLDER/LG00.png .. LG06.png:
0 all lamps off, 1 clearance lamps, 2 clearance and fog, 3 low beam, 4 low beam and fog,
5 high beam, 6 high beam and fog. Standard library only.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import dfpng  # noqa: E402

W, H = 480, 270
HORIZON = 0.42  # share of the height

# (reach of the beam along the road 0..1, its brightness, fog)
LIGHTING = [
    (0.0, 0.0, False),
    (0.08, 0.25, False),
    (0.1, 0.3, True),
    (0.45, 0.8, False),
    (0.45, 0.8, True),
    (0.95, 1.0, False),
    (0.95, 1.0, True),
]


def picture(reach, power, fog):
    def pixel(x, y):
        u = x / (W - 1) - 0.5
        v = y / (H - 1)
        if v < HORIZON:
            # Night sky with a few stars, a faint glow at the horizon.
            glow = max(0.0, 1.0 - (HORIZON - v) / HORIZON) ** 3
            star = 200 if dfpng.noise(x, y, 7) > 0.997 else 0
            r, g, b = 8 + 18 * glow + star, 10 + 20 * glow + star, 24 + 30 * glow + star
        else:
            # Ground: depth 0 at the horizon, 1 at the bottom.
            depth = (v - HORIZON) / (1 - HORIZON)
            half_road = 0.04 + 0.46 * depth
            on_road = abs(u) < half_road
            base = (22, 22, 26) if on_road else (10, 16, 10)
            # Lane marks: a dashed centre line and the edge lines.
            dist = 1.0 / max(depth, 1e-3)
            dash = on_road and abs(u) < 0.004 + 0.012 * depth and int(dist * 3) % 2 == 0
            edge = abs(abs(u) - half_road) < 0.003 + 0.01 * depth
            if dash or edge:
                base = (60, 60, 56)
            # The beam lights the road out to its reach (depth 1 - reach is the far end).
            light = 0.0
            if power > 0:
                far = 1.0 - reach
                if depth > far:
                    along = (depth - far) / max(1e-3, 1.0 - far)
                    spread = max(0.0, 1.0 - (abs(u) / (0.15 + 0.45 * depth)) ** 2)
                    light = power * spread * (0.35 + 0.65 * along)
            r, g, b = (c * (1 + 4.5 * light) + 40 * light for c in base)
        if fog:
            # Fog: a low, warm haze in front of the car.
            haze = max(0.0, 1.0 - abs(v - 0.7) / 0.35) * 0.55
            r, g, b = r + (190 - r) * haze, g + (180 - g) * haze, b + (150 - b) * haze
        return (r, g, b, 255)

    return pixel


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_light_pictures.py FOLDER\n")
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    for index, (reach, power, fog) in enumerate(LIGHTING):
        dfpng.write_png(os.path.join(sys.argv[1], "LG%02d.png" % index), W, H, picture(reach, power, fog))
    return 0


if __name__ == "__main__":
    sys.exit(main())

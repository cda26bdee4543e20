#!/usr/bin/env python3
"""The training car's meshes and sounds, written into a staged bundle folder.

make_car.py FOLDER writes FOLDER/meshes/car.gltf (meshes "Body", "Wheel", "Mirror",
"HeadLamp", "TailLamp", "Indicator", "RoofSign", "Cluster", "Needle") and
FOLDER/audio/*.wav. Standard library
only; the output depends on nothing but this script, so the build is repeatable.
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))
import dfgltf  # noqa: E402

# Must agree with the template: body 1.7 x 1.0 x 4.2 over the ground, wheels of radius 0.3
# and width 0.185 at x = +-0.75, z = +-1.3.
HALF_W, HALF_L = 0.85, 2.1


def body():
    paint, glass, trim = dfgltf.Part(), dfgltf.Part(), dfgltf.Part()
    paint.box((0, 0.65, 0), (2 * HALF_W, 0.6, 2 * HALF_L))            # lower body
    paint.box((0, 1.43, -0.2), (1.46, 0.06, 1.9))                      # roof
    for x in (-0.72, 0.72):                                            # pillars
        for z in (-1.12, 0.72):
            paint.box((x, 1.17, z), (0.06, 0.46, 0.06))
    glass.box((0, 1.17, -0.2), (1.4, 0.46, 1.86))                      # cabin glass
    trim.box((0, 0.42, HALF_L + 0.03), (1.72, 0.14, 0.08))             # bumpers
    trim.box((0, 0.42, -HALF_L - 0.03), (1.72, 0.14, 0.08))
    for z in (-1.3, 1.3):                                              # dark wheel arches
        for x in (-HALF_W - 0.005, HALF_W + 0.005):
            trim.box((x, 0.5, z), (0.01, 0.3, 0.72))
    return [paint, glass, trim]


def wheel():
    tyre, rim = dfgltf.Part(), dfgltf.Part()
    tyre.wheel(0.3, 0.185, sides=18)
    rim.wheel(0.19, 0.19, sides=12)
    return [tyre, rim]


def mirror():
    housing, face = dfgltf.Part(), dfgltf.Part()
    housing.box((0, 0, 0), (0.18, 0.12, 0.08))
    face.board((0, 0, -0.041), (0.16, 0.1), -1)
    return [housing, face]


def lamp(size):
    part = dfgltf.Part()
    part.box((0, 0, 0), size)
    return [part]


def roof_sign():
    base, board = dfgltf.Part(), dfgltf.Part()
    base.box((0, 0.02, 0), (0.5, 0.04, 0.2))
    board.box((0, 0.14, 0), (0.5, 0.2, 0.06))
    return [base, board]


# The instrument cluster in its own frame: the dials face -z (the driver), centred at
# x = -+DIAL_X; a needle turns clockwise by (-135 + value x factor) degrees from straight up,
# so the marks start at the lower left: 1.6875 degrees a km/h (160 km/h at 270 degrees) and
# 0.035714 a r/min (7000 r/min at 250). Must agree with the template's DashBoard.
DIAL_X, DIAL_R = 0.085, 0.052


def dial_marks(part, cx, steps, minor, sweep):
    """Marks round a dial over sweep degrees: a long one at each of steps + 1 stops, short
    ones between."""
    count = steps * minor
    for i in range(count + 1):
        a = math.radians(-135 + sweep * i / count)
        major = i % minor == 0
        r0, r1 = (DIAL_R * 0.72 if major else DIAL_R * 0.84), DIAL_R * 0.96
        hw = 0.0022 if major else 0.0012
        s, c = math.sin(a), math.cos(a)
        ux, uy = s, c      # outwards (clockwise from up)
        vx, vy = c, -s     # across
        corners = [(cx + ux * r + vx * w, uy * r + vy * w, -0.0012) for r, w in ((r0, -hw), (r1, -hw), (r1, hw), (r0, hw))]
        part.quad(corners, (0, 0, -1))


def cluster():
    housing, face, marks = dfgltf.Part(), dfgltf.Part(), dfgltf.Part()
    housing.box((0, 0, 0.012), (0.34, 0.13, 0.02))
    housing.box((0, 0.072, 0.0), (0.34, 0.014, 0.05))                  # hood over the dials
    for cx in (-DIAL_X, DIAL_X):
        face.disc((cx, 0, -0.0005), DIAL_R, -1, sides=32)
    dial_marks(marks, -DIAL_X, 7, 2, 250)   # engine speed: 0..7 x 1000 r/min
    dial_marks(marks, DIAL_X, 8, 2, 270)    # speed: 0..160 km/h
    face.board((0, 0.0, -0.0006), (0.05, 0.07), -1)                   # the digital panel
    return [housing, face, marks]


def needle():
    blade, hub = dfgltf.Part(), dfgltf.Part()
    blade.box((0, 0.021, 0), (0.003, 0.05, 0.002))
    hub.disc((0, 0, 0.0012), 0.006, 1, sides=12)  # faces the driver once the pivot turns round
    return [blade, hub]


def wav(path, seconds, sample, rate=22050):
    frames = int(seconds * rate)
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, sample(i / rate))) * 32000)) for i in range(frames))
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        out.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        out.write(b"data" + struct.pack("<I", len(data)) + data)


def engine_tone(base_hz, roughness):
    # A loop: whole periods of every partial over the clip's one second.
    def sample(t):
        f = round(base_hz)
        s = 0.5 * math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
        s += roughness * math.sin(2 * math.pi * 3 * f * t) * math.sin(2 * math.pi * 5 * t)
        return 0.6 * s
    return sample


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_car.py FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "meshes"), exist_ok=True)
    os.makedirs(os.path.join(folder, "audio"), exist_ok=True)
    dfgltf.write_gltf(os.path.join(folder, "meshes", "car.gltf"), [
        ("Body", body()),
        ("Wheel", wheel()),
        ("Mirror", mirror()),
        ("HeadLamp", lamp((0.32, 0.12, 0.04))),
        ("TailLamp", lamp((0.3, 0.1, 0.04))),
        ("Indicator", lamp((0.04, 0.08, 0.12))),
        ("RoofSign", roof_sign()),
        ("Cluster", cluster()),
        ("Needle", needle()),
    ])
    wav(os.path.join(folder, "audio", "engine_idle.wav"), 1.0, engine_tone(40, 0.2))
    wav(os.path.join(folder, "audio", "engine_throttle.wav"), 1.0, engine_tone(80, 0.35))
    wav(os.path.join(folder, "audio", "engine_start.wav"), 0.8,
        lambda t: 0.5 * math.sin(2 * math.pi * (25 + 40 * t) * t) * min(1.0, 4 * t))
    wav(os.path.join(folder, "audio", "engine_stall.wav"), 0.6,
        lambda t: 0.5 * math.sin(2 * math.pi * (40 - 30 * t) * t) * (1 - t / 0.6))
    # Indicator relay: a click at the start of each half second (the clip loops).
    wav(os.path.join(folder, "audio", "indicator_tick.wav"), 1.0,
        lambda t: 0.6 * math.exp(-(t % 0.5) * 120) * math.sin(2 * math.pi * 1800 * t))
    wav(os.path.join(folder, "audio", "belt_chime.wav"), 0.6,
        lambda t: 0.35 * math.exp(-t * 5) * math.sin(2 * math.pi * 880 * t))
    wav(os.path.join(folder, "audio", "handbrake.wav"), 0.4,
        lambda t: 0.4 * math.exp(-t * 8) * math.sin(2 * math.pi * (300 + 900 * (t * 97 % 1)) * t))
    wav(os.path.join(folder, "audio", "horn.wav"), 1.0,
        lambda t: 0.4 * (math.sin(2 * math.pi * 420 * t) + math.sin(2 * math.pi * 500 * t)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

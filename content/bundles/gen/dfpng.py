"""PNG pictures from pixel rows, standard library only (zlib)."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255, y = 0 the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((_clamp(r), _clamp(g), _clamp(b), _clamp(a)))
    png = b"\x89PNG\r\n\x1a\n"
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += _chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def _clamp(v):
    return max(0, min(255, int(round(v))))


def noise(x, y, seed=0):
    """A repeatable hash in 0..1 (no random module state)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


# Seven-segment digits: segments a b c d e f g.
_SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc",
    5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def digit_lit(digit, u, v):
    """Whether point (u, v) of a unit cell (v down) is lit by a seven-segment digit."""
    t = 0.12
    left, right, top, mid, bottom = 0.25, 0.75, 0.12, 0.5, 0.88
    lit = _SEGMENTS[digit]

    def hbar(y):
        return left <= u <= right and abs(v - y) <= t / 2

    def vbar(x, y0, y1):
        return abs(u - x) <= t / 2 and y0 <= v <= y1

    segs = {
        "a": hbar(top), "g": hbar(mid), "d": hbar(bottom),
        "f": vbar(left, top, mid), "b": vbar(right, top, mid),
        "e": vbar(left, mid, bottom), "c": vbar(right, mid, bottom),
    }
    return any(segs[s] for s in lit)

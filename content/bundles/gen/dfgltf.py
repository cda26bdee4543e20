"""Text glTF 2.0 files of simple meshes, standard library only.

Geometry is authored in the simulator's own space (left-handed: +x right, +y up, +z
forward); the writer turns it into glTF's right-handed space (x negated) and winds every
triangle so that it faces along its vertex normals, which is what the bundle builder's
conversion undoes.
"""

import base64
import json
import math
import struct


class Part:
    """One primitive: triangles with position, normal and uv per vertex."""

    def __init__(self):
        self.pos, self.nrm, self.uv, self.tri = [], [], [], []

    def vertex(self, p, n, uv):
        self.pos.append(tuple(float(c) for c in p))
        self.nrm.append(tuple(float(c) for c in n))
        self.uv.append((float(uv[0]), float(uv[1])))
        return len(self.pos) - 1

    def quad(self, corners, normal, uvs=((0, 1), (1, 1), (1, 0), (0, 0))):
        ids = [self.vertex(c, normal, uv) for c, uv in zip(corners, uvs)]
        self.tri.append((ids[0], ids[1], ids[2]))
        self.tri.append((ids[0], ids[2], ids[3]))

    def box(self, centre, size, uv_scale=(1, 1)):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        su, sv = uv_scale
        uvs = ((0, sv), (su, sv), (su, 0), (0, 0))
        for axis in range(3):
            for sign in (-1, 1):
                n = [0, 0, 0]
                n[axis] = sign
                a, b = [(1, 2), (0, 2), (0, 1)][axis]
                corners = []
                for da, db in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [cx, cy, cz]
                    h = (hx, hy, hz)
                    p[axis] += sign * h[axis]
                    p[a] += da * h[a]
                    p[b] += db * h[b]
                    corners.append(p)
                self.quad(corners, n, uvs)

    def cylinder(self, base, radius, height, sides=12, top_radius=None, caps=True):
        bx, by, bz = base
        top_radius = radius if top_radius is None else top_radius
        slope = (radius - top_radius) / height if height else 0.0
        for i in range(sides):
            a0 = 2 * math.pi * i / sides
            a1 = 2 * math.pi * (i + 1) / sides
            am = (a0 + a1) / 2
            n = _norm((math.cos(am), slope, math.sin(am)))
            c = [
                (bx + radius * math.cos(a0), by, bz + radius * math.sin(a0)),
                (bx + radius * math.cos(a1), by, bz + radius * math.sin(a1)),
                (bx + top_radius * math.cos(a1), by + height, bz + top_radius * math.sin(a1)),
                (bx + top_radius * math.cos(a0), by + height, bz + top_radius * math.sin(a0)),
            ]
            self.quad(c, n, ((i / sides, 1), ((i + 1) / sides, 1), ((i + 1) / sides, 0), (i / sides, 0)))
        if caps:
            for y, r, ny in ((by, radius, -1), (by + height, top_radius, 1)):
                if r <= 0:
                    continue
                centre = self.vertex((bx, y, bz), (0, ny, 0), (0.5, 0.5))
                ring = [
                    self.vertex((bx + r * math.cos(2 * math.pi * i / sides), y, bz + r * math.sin(2 * math.pi * i / sides)),
                                (0, ny, 0),
                                (0.5 + 0.5 * math.cos(2 * math.pi * i / sides), 0.5 + 0.5 * math.sin(2 * math.pi * i / sides)))
                    for i in range(sides)
                ]
                for i in range(sides):
                    self.tri.append((centre, ring[i], ring[(i + 1) % sides]))

    def wheel(self, radius, width, sides=16):
        """A tyre about the x axis, centred on the origin."""
        hw = width / 2
        for i in range(sides):
            a0 = 2 * math.pi * i / sides
            a1 = 2 * math.pi * (i + 1) / sides
            am = (a0 + a1) / 2
            n = (0, math.cos(am), math.sin(am))
            c = [
                (-hw, radius * math.cos(a0), radius * math.sin(a0)),
                (hw, radius * math.cos(a0), radius * math.sin(a0)),
                (hw, radius * math.cos(a1), radius * math.sin(a1)),
                (-hw, radius * math.cos(a1), radius * math.sin(a1)),
            ]
            self.quad(c, n, ((0, i / sides), (1, i / sides), (1, (i + 1) / sides), (0, (i + 1) / sides)))
        for x, nx in ((-hw, -1), (hw, 1)):
            centre = self.vertex((x, 0, 0), (nx, 0, 0), (0.5, 0.5))
            ring = [
                self.vertex((x, radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides)),
                            (nx, 0, 0),
                            (0.5 + 0.5 * math.cos(2 * math.pi * i / sides), 0.5 + 0.5 * math.sin(2 * math.pi * i / sides)))
                for i in range(sides)
            ]
            for i in range(sides):
                self.tri.append((centre, ring[i], ring[(i + 1) % sides]))

    def disc(self, centre, radius, normal_z, sides=16, uv_rect=(0, 0, 1, 1)):
        """A flat disc in the x-y plane facing +z (normal_z 1) or -z (-1)."""
        cx, cy, cz = centre
        u0, v0, u1, v1 = uv_rect

        def uv(a, r):
            return (u0 + (u1 - u0) * (0.5 + 0.5 * r * math.cos(a)), v0 + (v1 - v0) * (0.5 - 0.5 * r * math.sin(a)))

        mid = self.vertex((cx, cy, cz), (0, 0, normal_z), uv(0, 0))
        ring = []
        for i in range(sides):
            a = 2 * math.pi * i / sides
            ring.append(self.vertex((cx + radius * math.cos(a), cy + radius * math.sin(a), cz), (0, 0, normal_z), uv(a, 1)))
        for i in range(sides):
            self.tri.append((mid, ring[i], ring[(i + 1) % sides]))

    def flat(self, centre, size, uv_scale=(1, 1)):
        """A horizontal rectangle facing up: size (x, z)."""
        cx, cy, cz = centre
        hx, hz = size[0] / 2, size[1] / 2
        su, sv = uv_scale
        self.quad([(cx - hx, cy, cz - hz), (cx + hx, cy, cz - hz), (cx + hx, cy, cz + hz), (cx - hx, cy, cz + hz)],
                  (0, 1, 0), ((0, sv), (su, sv), (su, 0), (0, 0)))

    def board(self, centre, size, facing_z, uv_rect=(0, 0, 1, 1)):
        """A vertical rectangle in the x-y plane facing +z or -z: size (x, y)."""
        cx, cy, cz = centre
        hx, hy = size[0] / 2, size[1] / 2
        u0, v0, u1, v1 = uv_rect
        self.quad([(cx - hx, cy - hy, cz), (cx + hx, cy - hy, cz), (cx + hx, cy + hy, cz), (cx - hx, cy + hy, cz)],
                  (0, 0, facing_z), ((u0, v1), (u1, v1), (u1, v0), (u0, v0)))


def _norm(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def write_gltf(path, meshes):
    """meshes: list of (name, [Part, ...]); the parts of a mesh share one vertex list."""
    blob = bytearray()
    views, accessors, gl_meshes, nodes = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_accessor(view, ctype, count, kind, lo=None, hi=None):
        acc = {"bufferView": view, "componentType": ctype, "count": count, "type": kind}
        if lo is not None:
            acc["min"], acc["max"] = lo, hi
        accessors.append(acc)
        return len(accessors) - 1

    for name, parts in meshes:
        pos, nrm, uv = [], [], []
        prims_indices = []
        for part in parts:
            base = len(pos)
            pos += [(-p[0], p[1], p[2]) for p in part.pos]
            nrm += [(-n[0], n[1], n[2]) for n in part.nrm]
            uv += part.uv
            tris = []
            for a, b, c in part.tri:
                pa, pb, pc = pos[base + a], pos[base + b], pos[base + c]
                face = _cross(tuple(pb[i] - pa[i] for i in range(3)), tuple(pc[i] - pa[i] for i in range(3)))
                want = tuple(nrm[base + a][i] + nrm[base + b][i] + nrm[base + c][i] for i in range(3))
                if sum(face[i] * want[i] for i in range(3)) < 0:
                    b, c = c, b
                tris.append((base + a, base + b, base + c))
            prims_indices.append(tris)
        count = len(pos)
        lo = [min(p[i] for p in pos) for i in range(3)]
        hi = [max(p[i] for p in pos) for i in range(3)]
        pv = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        pa = add_accessor(pv, 5126, count, "VEC3", lo, hi)
        nv = add_view(b"".join(struct.pack("<3f", *_norm(n)) for n in nrm), 34962)
        na = add_accessor(nv, 5126, count, "VEC3")
        tv = add_view(b"".join(struct.pack("<2f", *t) for t in uv), 34962)
        ta = add_accessor(tv, 5126, count, "VEC2")
        prims = []
        for tris in prims_indices:
            flat = [i for t in tris for i in t]
            iv = add_view(b"".join(struct.pack("<I", i) for i in flat), 34963)
            ia = add_accessor(iv, 5125, len(flat), "SCALAR")
            prims.append({"attributes": {"POSITION": pa, "NORMAL": na, "TEXCOORD_0": ta}, "indices": ia, "mode": 4})
        gl_meshes.append({"name": name, "primitives": prims})
        nodes.append({"mesh": len(gl_meshes) - 1, "name": name})

    doc = {
        "asset": {"version": "2.0", "generator": "DriveField content generator"},
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views,
        "accessors": accessors,
        "meshes": gl_meshes,
        "nodes": nodes,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "scene": 0,
    }
    with open(path, "w", encoding="utf-8") as out:
        json.dump(doc, out, indent=None, separators=(",", ":"))
        out.write("\n")

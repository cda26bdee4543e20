#!/usr/bin/env python3
"""The mesh of the shared "local_resource" bundle: make_local.py FOLDER writes
FOLDER/meshes/local.gltf (mesh "LampPost": a 3.5 m pole with its lamp head reaching -z)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dfgltf  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_local.py FOLDER\n")
        return 2
    pole, head = dfgltf.Part(), dfgltf.Part()
    pole.cylinder((0, 0, 0), 0.07, 3.5, sides=10)
    head.box((0, 3.55, -0.35), (0.2, 0.1, 0.8))
    os.makedirs(os.path.join(sys.argv[1], "meshes"), exist_ok=True)
    dfgltf.write_gltf(os.path.join(sys.argv[1], "meshes", "local.gltf"), [("LampPost", [pole, head])])
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the seeds of the bundle fuzz target (fuzz/bundle_fuzz.cpp) into a folder: the
built fixture bundle as a whole file, and the fixture's assets as member lists, one kind of
asset per seed plus one seed with all of them.
  tools/bundle-fuzz-seeds.py FIXTURE_BUNDLE FIXTURE_FOLDER OUT_FOLDER"""
import json, os, sys, zipfile

SEPARATOR = b"\n--member--\n"

def main():
    bundle, folder, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    with open(bundle, "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "whole.bundle"), "wb") as f:
        f.write(b"Z" + whole)
    with zipfile.ZipFile(bundle) as archive:
        manifest = json.loads(archive.read("manifest.json"))
        members = {name: archive.read(name) for name in archive.namelist()}
    assets = manifest["assets"]
    def seed(name, chosen):
        files = []
        entries = []
        for asset in chosen:
            if asset["file"] not in files:
                files.append(asset["file"])
            entry = dict(asset, file="m%d" % files.index(asset["file"]))
            entries.append(entry)
        text = json.dumps({"format": "df-asset-bundle", "version": 1, "assets": entries}).encode()
        with open(os.path.join(out, name), "wb") as f:
            f.write(SEPARATOR.join([text] + [members[file] for file in files]))
    seed("all", assets)
    by_name = {asset["name"]: asset for asset in assets}
    for asset in assets:
        chosen = [asset]
        if asset["type"] == "material":
            chosen.append(by_name["grass"])
        if asset["type"] == "template":
            chosen += [by_name["sign"], by_name["red"], by_name["grass"]]
        seed(asset["type"], chosen)

main()

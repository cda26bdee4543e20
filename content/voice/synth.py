#!/usr/bin/env python3
"""Synthesises our school's voice prompts with espeak-ng's Mandarin voice.

Writes <voice-out>/<id>.wav for every speech id (those the content builder collected from
the school's data files into speeches.tsv, "<id>\\t<text>" a line, and those of the list's
[speech] section), <errorvoice-out>/<clip>.wav for every message and
<errorvoice-out>/Error.json (the map text -> clip). A text is synthesised once: the WAV is kept in the cache folder under a
digest of the voice settings and the spoken text, so an unchanged text is only copied.
Files of the output folders that the list no longer names are removed.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing lands in the source tree
import prompts  # noqa: E402

VOICE = "cmn"
SPEED = "150"
# Longer texts are not prompts; refusing them keeps a stray paste from running for ages.
MAX_TEXT_CHARS = 400


def synthesise(espeak, text, cache):
    spoken = prompts.spoken_form(text)
    if len(spoken) > MAX_TEXT_CHARS:
        raise ValueError(f"text longer than {MAX_TEXT_CHARS} characters: {text[:40]}...")
    key = hashlib.sha1(f"{VOICE}|{SPEED}|{spoken}".encode("utf-8")).hexdigest()
    cached = os.path.join(cache, key + ".wav")
    if os.path.exists(cached):
        return cached, False
    fd, partial = tempfile.mkstemp(dir=cache, suffix=".part")
    os.close(fd)
    try:
        # The text goes in on standard input: it never reaches a command line as options.
        subprocess.run([espeak, "-v", VOICE, "-s", SPEED, "-w", partial, "--stdin"],
                       input=spoken.encode("utf-8"), check=True, timeout=60)
        if os.path.getsize(partial) <= 44:
            raise RuntimeError(f"espeak-ng wrote no sound for: {text}")
        os.replace(partial, cached)
    finally:
        if os.path.exists(partial):
            os.remove(partial)
    return cached, True


def read_speeches(path):
    speeches = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            id_text, sep, text = line.partition("\t")
            if not sep or not id_text.isdigit() or int(id_text) <= 0 or not text.strip():
                raise ValueError(f"{path}:{number}: expected <id><TAB><text>")
            if int(id_text) in speeches:
                raise ValueError(f"{path}:{number}: speech id {id_text} listed twice")
            speeches[int(id_text)] = text.strip()
    return speeches


def place(source, target):
    """Copies source to target unless target already holds the same bytes (keeps its time)."""
    if os.path.exists(target) and os.path.getsize(target) == os.path.getsize(source):
        with open(source, "rb") as a, open(target, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(source, target)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def prune(folder, keep):
    for name in os.listdir(folder):
        if name not in keep and os.path.isfile(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--list", required=True)
    parser.add_argument("--speeches", help="speeches.tsv of the content builder")
    parser.add_argument("--espeak", default="espeak-ng")
    parser.add_argument("--cache", required=True)
    parser.add_argument("--voice-out", required=True)
    parser.add_argument("--errorvoice-out", required=True)
    args = parser.parse_args()

    try:
        listed = prompts.read(args.list)
    except ValueError as error:
        print(f"synth: {error}", file=sys.stderr)
        return 1
    speeches = dict(listed.speech)
    if args.speeches:
        try:
            for speech_id, text in read_speeches(args.speeches).items():
                if speeches.get(speech_id, text) != text:
                    raise ValueError(f"speech id {speech_id} reads \"{text}\" in {args.speeches} "
                                     f"but \"{speeches[speech_id]}\" in {args.list}")
                speeches[speech_id] = text
        except (OSError, ValueError) as error:
            print(f"synth: {error}", file=sys.stderr)
            return 1
    for folder in (args.cache, args.voice_out, args.errorvoice_out):
        os.makedirs(folder, exist_ok=True)

    made = 0
    voice_files = set()
    for speech_id, text in sorted(speeches.items()):
        wav, fresh = synthesise(args.espeak, text, args.cache)
        made += fresh
        name = f"{speech_id}.wav"
        place(wav, os.path.join(args.voice_out, name))
        voice_files.add(name)

    error_files = {"Error.json"}
    error_map = {}
    for text in listed.messages:
        wav, fresh = synthesise(args.espeak, text, args.cache)
        made += fresh
        clip = prompts.clip_name(text)
        place(wav, os.path.join(args.errorvoice_out, clip + ".wav"))
        error_files.add(clip + ".wav")
        error_map[text] = clip
    write_if_changed(os.path.join(args.errorvoice_out, "Error.json"),
                     json.dumps(error_map, ensure_ascii=False, indent=1, sort_keys=True) + "\n")

    prune(args.voice_out, voice_files)
    prune(args.errorvoice_out, error_files)
    print(f"voices: {len(speeches)} speech ids, {len(listed.messages)} messages, {made} synthesised")
    return 0


if __name__ == "__main__":
    sys.exit(main())

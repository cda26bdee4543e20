#!/usr/bin/env python3
"""Synthesises our school's voice prompts with espeak-ng's Mandarin voice.

Writes <voice-out>/<id>.wav for every speech id (those the content builder collected from
the school's data files into speeches.tsv, "<id>\\t<text>" a line, and those of the list's
[speech] section), <errorvoice-out>/<clip>.wav for every message and every text of
clip_texts.tsv (data texts the sessions look up by the text itself, same format; id 0 for a
text the judges build from the data's numbers), and
<errorvoice-out>/Error.json (the map text -> clip). Clips are 16-bit mono PCM at RATE Hz.
A text is synthesised once: the WAV is kept in the cache folder under a digest of the voice
settings and the spoken text, so an unchanged text is only copied. Files of the output
folders that the list no longer names are removed.
"""

import argparse
import array
import concurrent.futures
import hashlib
import json
import math
import operator
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True  # nothing lands in the source tree
import prompts  # noqa: E402

VOICE = "cmn"
SPEED = "150"
# espeak-ng writes 22050 Hz; speech keeps its clarity at 16 kHz and the package shrinks by
# more than a quarter.
RATE = 16000
# Longer texts are not prompts; refusing them keeps a stray paste from running for ages.
MAX_TEXT_CHARS = 400
# Half the resampling filter's length, in input samples.
HALF_TAPS = 32


def _filter_bank(rate_in, rate_out):
    """Windowed-sinc low-pass taps for every phase of an output sample between input samples.

    The phases repeat every rate_out / gcd output samples, so one table per phase is enough.
    """
    step = math.gcd(rate_in, rate_out)
    phases = rate_out // step
    # Just below the new Nyquist frequency, so that little folds back into the speech band.
    cutoff = 0.45 * min(rate_in, rate_out) / rate_in  # cycles per input sample
    bank = []
    for phase in range(phases):
        frac = phase / phases  # how far the output sample lies past its input sample
        taps = []
        for k in range(-HALF_TAPS + 1, HALF_TAPS + 1):
            x = k - frac
            ideal = 2 * cutoff if x == 0 else math.sin(2 * math.pi * cutoff * x) / (math.pi * x)
            window = 0.5 + 0.5 * math.cos(math.pi * x / HALF_TAPS)  # Hann
            taps.append(ideal * window)
        total = sum(taps)
        bank.append([tap / total for tap in taps])
    return bank


def resample(samples, rate_in, rate_out):
    """16-bit samples at rate_in -> at rate_out, low-pass filtered (no audioop)."""
    if rate_in == rate_out:
        return array.array("h", samples)
    bank = _filter_bank(rate_in, rate_out)
    padded = [0.0] * HALF_TAPS + [float(sample) for sample in samples] + [0.0] * HALF_TAPS
    count = len(samples) * rate_out // rate_in
    out = array.array("h", bytes(2 * count))
    for n in range(count):
        first, remainder = divmod(n * rate_in, rate_out)
        taps = bank[remainder * len(bank) // rate_out]
        # taps[0] weighs input sample first - HALF_TAPS + 1, which sits at index first + 1.
        window = padded[first + 1:first + 1 + 2 * HALF_TAPS]
        value = round(sum(map(operator.mul, taps, window)))
        out[n] = max(-32768, min(32767, value))
    return out


def convert(source, target):
    """Writes source (espeak-ng's WAV) to target as 16-bit mono at RATE."""
    with wave.open(source, "rb") as wav:
        if wav.getnchannels() != 1 or wav.getsampwidth() != 2:
            raise RuntimeError(f"{source}: expected 16-bit mono from espeak-ng")
        rate = wav.getframerate()
        samples = array.array("h", wav.readframes(wav.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    out = resample(samples, rate, RATE)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(target, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(out.tobytes())


def cache_path(text, cache):
    spoken = prompts.spoken_form(text)
    key = hashlib.sha1(f"{VOICE}|{SPEED}|{RATE}|{spoken}".encode("utf-8")).hexdigest()
    return os.path.join(cache, key + ".wav")


def synthesise(espeak, text, cache):
    """The cached clip of text, made now when missing; returns (path, made now)."""
    spoken = prompts.spoken_form(text)
    if len(spoken) > MAX_TEXT_CHARS:
        raise ValueError(f"text longer than {MAX_TEXT_CHARS} characters: {text[:40]}...")
    cached = cache_path(text, cache)
    if os.path.exists(cached):
        return cached, False
    fd, raw = tempfile.mkstemp(dir=cache, suffix=".raw.part")
    os.close(fd)
    fd, partial = tempfile.mkstemp(dir=cache, suffix=".part")
    os.close(fd)
    try:
        # The text goes in on standard input: it never reaches a command line as options.
        subprocess.run([espeak, "-v", VOICE, "-s", SPEED, "-w", raw, "--stdin"],
                       input=spoken.encode("utf-8"), check=True, timeout=60)
        if os.path.getsize(raw) <= 44:
            raise RuntimeError(f"espeak-ng wrote no sound for: {text}")
        convert(raw, partial)
        os.replace(partial, cached)
    finally:
        for leftover in (raw, partial):
            if os.path.exists(leftover):
                os.remove(leftover)
    return cached, True


def synthesise_all(espeak, texts, cache):
    """Makes every missing clip, several at once; returns how many were made."""
    missing = sorted({text for text in texts if not os.path.exists(cache_path(text, cache))})
    if not missing:
        return 0
    workers = max(1, min(os.cpu_count() or 1, len(missing)))
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        jobs = [pool.submit(synthesise, espeak, text, cache) for text in missing]
        return sum(job.result()[1] for job in jobs)


def read_id_texts(path):
    """The (line number, id, text) rows of a "<id><TAB><text>" file."""
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            id_text, sep, text = line.partition("\t")
            if not sep or not id_text.isdigit() or not text.strip():
                raise ValueError(f"{path}:{number}: expected <id><TAB><text>")
            yield number, int(id_text), text.strip()


def read_speeches(path):
    speeches = {}
    for number, speech_id, text in read_id_texts(path):
        if speech_id <= 0:
            raise ValueError(f"{path}:{number}: expected <id><TAB><text>")
        if speech_id in speeches:
            raise ValueError(f"{path}:{number}: speech id {speech_id} listed twice")
        speeches[speech_id] = text
    return speeches


def read_clip_texts(path):
    """The texts of clip_texts.tsv: id 0 for a text without a speech id."""
    return [text for _, _, text in read_id_texts(path)]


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
    parser.add_argument("--clip-texts", help="clip_texts.tsv of the content builder")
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
    messages = list(listed.messages)
    if args.clip_texts:
        try:
            for text in read_clip_texts(args.clip_texts):
                if text not in messages:
                    messages.append(text)
        except (OSError, ValueError) as error:
            print(f"synth: {error}", file=sys.stderr)
            return 1
    for folder in (args.cache, args.voice_out, args.errorvoice_out):
        os.makedirs(folder, exist_ok=True)

    try:
        made = synthesise_all(args.espeak, list(speeches.values()) + messages, args.cache)
    except (OSError, ValueError, RuntimeError, subprocess.SubprocessError) as error:
        print(f"synth: {error}", file=sys.stderr)
        return 1
    voice_files = set()
    for speech_id, text in sorted(speeches.items()):
        wav, _ = synthesise(args.espeak, text, args.cache)
        name = f"{speech_id}.wav"
        place(wav, os.path.join(args.voice_out, name))
        voice_files.add(name)

    error_files = {"Error.json"}
    error_map = {}
    for text in messages:
        wav, _ = synthesise(args.espeak, text, args.cache)
        clip = prompts.clip_name(text)
        place(wav, os.path.join(args.errorvoice_out, clip + ".wav"))
        error_files.add(clip + ".wav")
        error_map[text] = clip
    write_if_changed(os.path.join(args.errorvoice_out, "Error.json"),
                     json.dumps(error_map, ensure_ascii=False, indent=1, sort_keys=True) + "\n")

    prune(args.voice_out, voice_files)
    prune(args.errorvoice_out, error_files)
    print(f"voices: {len(speeches)} speech ids, {len(messages)} clips by text, {made} synthesised")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Rebuilds the small video under tests/fixtures/video/ that the video player tests read:
# 2 s of a 64 x 48 test pattern at 10 frames per second, H.264 in MP4, a key frame every
# 5 frames (so seeking has to decode forward from a key frame), no audio. Needs Debian's
# ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/fixtures/video
mkdir -p "$out"
rm -f "$out"/clip.mp4
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=64x48:rate=10:duration=2 \
  -c:v libx264 -preset veryslow -crf 40 -g 5 -keyint_min 5 -sc_threshold 0 -pix_fmt yuv420p \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart "$out"/clip.mp4
ls -l "$out"

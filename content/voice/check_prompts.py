#!/usr/bin/env python3
"""Fails when code or our school's data speaks something content/voice/prompts.txt lacks.

Scan, not a registry dump: the recorded clips are looked up by exact text at many call
sites, often through texts composed at run time, so no table in the program lists them.
Instead every Chinese string literal of the judges' and lessons' sources (scene/,
subject2/, subject3/, screens/CLPanel) must be classified, as a spoken message or as
silent; a new literal therefore cannot slip in unvoiced. Speech ids need no check here:
the code speaks none of its own, and the content builder dumps every id the school's data
files carry (speeches.tsv), each of which the synthesiser voices.
"""

import os
import re
import sys

sys.dont_write_bytecode = True
import prompts  # noqa: E402

CODE = ("scene", "subject2", "subject3", os.path.join("screens", "CLPanel.cpp"),
        os.path.join("screens", "CLPanel.h"))
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
HAN = re.compile(r"[\u4e00-\u9fff]")


def code_files(root):
    for entry in CODE:
        path = os.path.join(root, entry)
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = [d for d in dirs if d != "testing"]
            for name in sorted(files):
                if name.endswith((".cpp", ".h")) and not name.endswith("_test.cpp") and "TestScene" not in name:
                    yield os.path.join(folder, name)


def code_texts(root):
    found = {}
    for path in code_files(root):
        with open(path, encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                if "Log::" in line or line.lstrip().startswith("//"):
                    continue
                for match in LITERAL.finditer(line):
                    text = match.group(1)
                    if HAN.search(text):
                        found.setdefault(text, f"{os.path.relpath(path, root)}:{number}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    listed = prompts.read(os.path.join(root, "content", "voice", "prompts.txt"))
    problems = []
    for text, where in sorted(code_texts(root).items(), key=lambda item: item[1]):
        if text not in listed.messages and text.strip() not in listed.silent:
            problems.append(f"{where}: \"{text}\" is neither a message nor silent in prompts.txt")
    for line in problems:
        print(line)
    print(f"check_prompts: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

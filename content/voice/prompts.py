"""Reads content/voice/prompts.txt, the list of what our school speaks (shared by the
synthesiser and the coverage check)."""

import hashlib
import re

SECTIONS = ("speech", "messages", "silent")
_BRACKET = re.compile(r"\[([^\[\]:]*):([^\[\]]*)\]")


class PromptList:
    def __init__(self):
        self.speech = {}  # id -> text
        self.messages = []  # texts, in file order
        self.silent = set()


def read(path):
    """Parses the list; raises ValueError with the line on malformed input."""
    result = PromptList()
    section = None
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("[") and line.rstrip().endswith("]") and line.strip()[1:-1] in SECTIONS:
                section = line.strip()[1:-1]
                continue
            where = f"{path}:{number}"
            if section == "speech":
                id_text, sep, text = line.partition("\t")
                if not sep or not id_text.isdigit() or not text.strip():
                    raise ValueError(f"{where}: expected <id><TAB><text>")
                speech_id = int(id_text)
                if speech_id <= 0 or speech_id in result.speech:
                    raise ValueError(f"{where}: speech id {speech_id} is zero or listed twice")
                result.speech[speech_id] = text.strip()
            elif section == "messages":
                if line != line.strip():
                    raise ValueError(f"{where}: a message is looked up by its exact text; no outer blanks")
                if line in result.messages:
                    raise ValueError(f"{where}: message listed twice")
                result.messages.append(line)
            elif section == "silent":
                result.silent.add(line.strip())
            else:
                raise ValueError(f"{where}: text outside a section")
    return result


def spoken_form(text):
    """The text as it is said: a "[shown:spoken]" pair gives its spoken part."""
    return _BRACKET.sub(lambda match: match.group(2), text)


def clip_name(text):
    """A message's clip name: stable while its text is unchanged, whatever the list order."""
    return "m" + hashlib.sha1(text.encode("utf-8")).hexdigest()[:12]

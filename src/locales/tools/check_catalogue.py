#!/usr/bin/env python3
"""Checks the catalogue files against each other and against their layout rules.

Usage: check_catalogue.py [folder]   (default: the folder above this script)

The English file is the reference: every other file must hold the same keys in the same order,
use the same placeholders with the same kinds (plain, number, plural), and carry no metadata.
Exits 1 and lists every problem found.
"""
import json
import pathlib
import re
import sys

EXPECTED_KEYS = 629
EXPECTED_METADATA = 129
TYPES = {"String", "int", "double"}
# An argument's name and, for typed arguments, its type: {name} or {name, number, ...}.
ARGUMENT = re.compile(r"\{\s*(\w+)\s*(?:\}|,\s*(\w+))")


def arguments(text):
    """Maps each argument name to the set of its types ('' for a plain placeholder)."""
    found = {}
    for name, kind in ARGUMENT.findall(text):
        found.setdefault(name, set()).add(kind)
    return found


def check_layout(path, raw, problems):
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append(f"{path.name}: starts with a byte-order mark")
    if b"\r" in raw:
        problems.append(f"{path.name}: has CR line ends")
    if not raw.endswith(b"}\n"):
        problems.append(f"{path.name}: does not end in '}}' and a newline")
    lines = raw.decode("utf-8").split("\n")[1:-2]
    for number, line in enumerate(lines, start=2):
        if not line.startswith('  "') or line.startswith('   '):
            problems.append(f"{path.name}:{number}: not one member indented by two spaces")


def load(path, problems):
    raw = path.read_bytes()
    check_layout(path, raw, problems)
    pairs = json.loads(raw.decode("utf-8"), object_pairs_hook=lambda p: p)
    names = [name for name, _ in pairs]
    if len(names) != len(set(names)):
        problems.append(f"{path.name}: a member appears twice")
    return pairs


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent
    problems = []
    files = {p.stem: load(p, problems) for p in sorted(folder.glob("*.json"))}
    if "en" not in files:
        print("no en.json")
        return 1

    for tag, pairs in files.items():
        if not pairs or pairs[0] != ("@@locale", tag):
            problems.append(f"{tag}.json: the first member is not \"@@locale\": \"{tag}\"")

    en = files["en"]
    messages = [(k, v) for k, v in en if not k.startswith("@")]
    metadata = {k[1:]: v for k, v in en if k.startswith("@") and k != "@@locale"}
    if len(messages) != EXPECTED_KEYS:
        problems.append(f"en.json: {len(messages)} messages, expected {EXPECTED_KEYS}")
    if len(metadata) != EXPECTED_METADATA:
        problems.append(f"en.json: {len(metadata)} metadata entries, expected {EXPECTED_METADATA}")

    # Metadata: directly after its message, well formed, naming exactly the message's arguments.
    for i, (name, value) in enumerate(en):
        if not name.startswith("@") or name == "@@locale":
            continue
        key = name[1:]
        if i == 0 or en[i - 1][0] != key:
            problems.append(f"en.json: {name} does not follow its message")
        placeholders = dict(value).get("placeholders") if isinstance(value, list) else None
        if len(value) != 1 or placeholders is None:
            problems.append(f"en.json: {name} must hold only 'placeholders'")
            continue
        for placeholder, meta in placeholders:
            meta = dict(meta)
            if list(meta) != ["type"] or meta["type"] not in TYPES:
                problems.append(f"en.json: {name}.{placeholder} has no valid type")
    english = dict(messages)
    for key, text in messages:
        entry = dict(metadata.get(key, [])).get("placeholders", [])
        declared = {p: dict(s).get("type") for p, s in entry}
        used = arguments(text)
        if set(declared) != set(used):
            problems.append(f"en.json: {key} uses {sorted(used)} but declares {sorted(declared)}")
            continue
        for placeholder, kinds in used.items():
            numeric = bool(kinds & {"number", "plural"})
            if numeric != (declared[placeholder] in ("int", "double")):
                problems.append(f"en.json: {key}.{placeholder} is used against its type")

    for tag, pairs in files.items():
        if tag == "en":
            continue
        extra = [k for k, _ in pairs if k.startswith("@") and k != "@@locale"]
        if extra:
            problems.append(f"{tag}.json: metadata belongs in en.json only: {extra[:3]}")
        keys = [k for k, _ in pairs if not k.startswith("@")]
        if keys != [k for k, _ in messages]:
            missing = [k for k, _ in messages if k not in keys]
            problems.append(f"{tag}.json: keys differ from en.json (missing {missing[:5]})")
        for key, text in pairs:
            if key.startswith("@") or key not in english:
                continue
            if not isinstance(text, str):
                problems.append(f"{tag}.json: {key} is not text")
            elif set(arguments(text)) != set(arguments(english[key])):
                problems.append(f"{tag}.json: {key} has other placeholders than in English")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

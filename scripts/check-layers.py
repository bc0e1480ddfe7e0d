#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header of a folder above it.

Layers, bottom to top; folders on one line are side by side and may not
include each other. main.cpp sits on top and may include anything.
"""
import pathlib
import re
import sys

LAYERS = [
    ["model"],
    ["flux"],
    ["kit", "port"],
    ["devices"],
    ["platform"],
    ["decode", "storage"],
    ["slot"],
    ["screen"],
    ["commands"],
    ["app", "cli"],
]
# platform sits beside kit: it may use kit, model, the swipe decoder, the
# port interface, the reader-writer protocols, and the slot whose card sources
# and port it backs with files and devices, but nothing else from decode
# upwards. Only the entry points above everything (main.cpp and the
# command-line tools) may use it.
RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
MAY_USE = {folder: {other for other, rank in RANK.items() if rank < RANK[folder]} for folder in RANK}
MAY_USE["platform"] = {"model", "flux", "kit", "port", "devices", "slot"}
for folder in RANK:
    if folder not in ("platform", "cli"):
        MAY_USE[folder].discard("platform")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def main() -> int:
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == src:
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in RANK:
            faults.append(f"{path.relative_to(src)}: folder {folder}/ has no layer")
            continue
        for used in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if used != folder and used not in MAY_USE[folder]:
                faults.append(f"{path.relative_to(src)}: includes {used}/, which {folder}/ may not use")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own.

Every include form counts: "folder/name.h" and <folder/name.h>, headers and
sources of any suffix, in src/ (files directly in src/ too), tests/, bench/
and fuzz/. An include resolves against src/ first, then against the including
file's own root (tests/ for tests/support/x.h); what resolves to neither is a
system or library header and is not checked.

Layers of src/, bottom to top; folders on one line are side by side and may
not include each other. main.cpp, directly in src/, sits on top of them all.
The folders below src/tui/ are layers of their own (tui/kit, tui/screen, ...).

tests/<folder> may include the layer it tests (the src/ folder of its name)
and the layers below it, and the test helpers of its own folder and of
tests/support. Test folders named after no layer test the program as a whole
and may use everything, test helpers included: tests/program (the program
assembled in-process as main.cpp assembles it: keys through the main loop, the
simulated slot, card sources, signal handlers), tests/e2e (the built program
in a terminal) and tests/scripts (the repository's scripts). tests/support and
bench/ may use anything they need: they build rigs and measure whole commands.
fuzz/ targets are built from the sources they test, which never touch the
operating system: they may use everything but platform/.
"""
import pathlib
import re
import sys

LAYERS = [
    ["model"],
    ["flux"],
    ["tui/kit"],
    ["devices", "port"],
    ["platform"],
    ["decode", "storage"],
    ["slot"],
    ["formats"],
    ["report", "readers"],
    ["plot"],
    ["tui/screen"],
    ["tui/commands"],
    ["tui/app", "cli"],
]
# port (the parallel port's registers and its clock) and devices (the
# reader-writer protocols) are the hardware's interfaces: side by side, below
# the platform that implements them for real and the slot that simulates one.
# The full-screen program (tui/) and the workbench (formats, report, readers,
# plot, cli) are two clients of the layers below slot: neither uses the other.
# platform sits beside the text-window kit: it may use the kit, model, the
# swipe decoder, the port interface and the reader-writer protocols, nothing
# else; only the folders that open files and devices (formats, readers, cli)
# and main.cpp may use it.
RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
MAY_USE = {folder: {other for other, rank in RANK.items() if rank < RANK[folder]} for folder in RANK}
MAY_USE["platform"] = {"model", "flux", "tui/kit", "port", "devices"}
FULL_SCREEN = {"tui/screen", "tui/commands", "tui/app"}
WORKBENCH = {"formats", "report", "readers", "plot", "cli"}
for folder in RANK:
    if folder not in ("platform", "formats", "readers", "cli"):
        MAY_USE[folder].discard("platform")
    if folder in FULL_SCREEN:
        MAY_USE[folder] -= WORKBENCH
    if folder in WORKBENCH:
        MAY_USE[folder] -= FULL_SCREEN

EVERYTHING = set(RANK)
# Test folders that test no single layer: they may use every layer and every
# folder's test helpers.
WHOLE_PROGRAM_TESTS = {"support", "program", "e2e", "scripts"}
FUZZ_MAY_USE = EVERYTHING - {"platform"}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def folder_of(parts) -> str:
    """The layer a path below a root lies in: its first folder, or tui/<folder>."""
    if len(parts) < 2:
        return ""
    if parts[0] == "tui" and len(parts) > 2:
        return "tui/" + parts[1]
    return parts[0]


def layer_of(roots, name: str, including: pathlib.Path, src: pathlib.Path, quoted: bool):
    """The (root, folder) an include names, or None for a system or library header."""
    for base in (src, *roots):
        target = base / name
        if target.is_file():
            return base, folder_of(target.relative_to(base).parts)
    if quoted and (including.parent / name).is_file():
        target = (including.parent / name).resolve()
        for base in (src, *roots):
            if base in target.parents:
                return base, folder_of(target.relative_to(base).parts)
    return None


def main() -> int:
    # The tree to check: this repository, or the one named by --root.
    repo = pathlib.Path(__file__).resolve().parent.parent
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        repo = pathlib.Path(sys.argv[2]).resolve()
    src = repo / "src"
    faults = []
    for root_name in ("src", "tests", "bench", "fuzz"):
        root = repo / root_name
        if not root.is_dir():
            continue
        # bench/ builds on the test helpers: its includes resolve there too.
        roots = (root, repo / "tests") if root_name == "bench" else (root,)
        for path in sorted(root.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            where = path.relative_to(repo)
            folder = folder_of(path.relative_to(root).parts)
            if root_name == "src":
                if folder and folder not in RANK:
                    faults.append(f"{where}: folder {folder}/ has no layer")
                    continue
                may_use = MAY_USE[folder] | {folder} if folder else EVERYTHING
            elif root_name == "tests":
                if folder in WHOLE_PROGRAM_TESTS:
                    may_use = EVERYTHING
                elif folder in RANK:
                    may_use = MAY_USE[folder] | {folder}
                else:
                    faults.append(f"{where}: test folder {folder or 'tests'}/ tests no layer")
                    continue
            elif root_name == "bench":
                may_use = EVERYTHING
            else:
                may_use = FUZZ_MAY_USE
            for quoted, angled in INCLUDE.findall(path.read_text(encoding="utf-8")):
                name = quoted or angled
                found = layer_of(roots, name, path, src, bool(quoted))
                if found is None:
                    if quoted:
                        faults.append(f"{where}: includes {name}, which is nowhere in the tree")
                    continue
                base, used = found
                if base == src:
                    if not used:
                        if root_name != "src" or folder:
                            faults.append(f"{where}: includes {name}, which only main.cpp's level may")
                    elif used not in may_use:
                        faults.append(f"{where}: includes {used}/, which {root_name}/{folder} may not use")
                elif root_name == "tests" and folder not in WHOLE_PROGRAM_TESTS and used not in (folder, "support"):
                    faults.append(f"{where}: includes the test helpers of {used}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads a plot with a real XML parser and prints what it shows as JSON.

Usage: plot_svg_facts.py FILE.svg. Exits 1 (with the parser's message) when
the file is not well-formed XML or not an SVG document.
"""
import json
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def classes(element):
    return element.get("class", "").split()


def main() -> int:
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except ET.ParseError as error:
        print(f"not XML: {error}", file=sys.stderr)
        return 1
    if root.tag != SVG + "svg":
        print(f"not SVG: {root.tag}", file=sys.stderr)
        return 1
    texts = list(root.iter(SVG + "text"))
    # The legend's swatches show the styles; they are not part of the track.
    legend = {id(e) for g in root.iter(SVG + "g") if "legend" in classes(g) for e in g.iter()}
    rects = [r for r in root.iter(SVG + "rect") if id(r) not in legend]
    facts = {
        "title": root.findtext(SVG + "title"),
        "texts": [t.text or "" for t in texts],
        "chars": [t.text or "" for t in texts if "char" in classes(t) and "lrc" not in classes(t)],
        "lrcChars": [t.text or "" for t in texts if "lrc" in classes(t)],
        "warnedChars": [t.text or "" for t in texts if "char" in classes(t) and "warn" in classes(t)],
        "warnedTexts": [t.text or "" for t in texts if classes(t) == ["warn"]],
        "fluxMarkers": sum(1 for u in root.iter(SVG + "use") if u.get("href") == "#flux"),
        "cells": sum(1 for r in rects if {"c0", "c1", "unsure", "hidden"} & set(classes(r))),
        "unsureCells": sum(1 for r in rects if "unsure" in classes(r)),
        "hiddenCells": sum(1 for r in rects if "hidden" in classes(r)),
        "badBoxes": sum(1 for r in rects if "bad" in classes(r)),
        "lrcBoxes": sum(1 for r in rects if "lrc" in classes(r)),
        "signal": any("signal" in classes(p) for p in root.iter(SVG + "path")),
        "speed": any("speed" in classes(p) for p in root.iter(SVG + "path")),
        "scripts": sum(1 for _ in root.iter(SVG + "script")),
        "links": sum(1 for e in root.iter() for k, v in e.attrib.items() if k.endswith("href") and not v.startswith("#")),
    }
    json.dump(facts, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())

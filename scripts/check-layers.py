#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only.

Every folder of src/ has a place in LAYERS, lowest first (docs/ARCHITECTURE.md says what each is
for). A file may include its own folder, the other folders of its layer and every layer below; an
include that goes up the order, or into a folder the order does not know, is reported with its file
and line, and the check fails. Includes inside #if blocks count too: the browser build compiles them.

  scripts/check-layers.py [SOURCE_ROOT]   (default: the project's src/)
"""

import os
import re
import sys

# Lowest first. A layer is a list of folders that may include one another.
LAYERS = [
    # The engine layer (platform/): it never includes the game.
    ["platform/math"],
    ["platform/device"],
    ["platform/curves"],
    ["platform/object"],
    ["platform/reflect"],
    ["platform/scene"],
    ["platform/tasks"],
    ["platform/physics", "platform/audio", "platform/input", "platform/storage"],
    ["platform/core"],
    ["platform/render", "platform/ui"],
    ["platform/web"],
    # The game.
    ["config", "data"],
    ["audio", "ads", "analytics"],
    ["player", "gameplay"],
    ["ui"],
    ["store", "leaderboard"],
    ["core", "tutorial"],
    ["harness"],
    ["ghost"],
    ["game"],
]

# Includes that go up the order on purpose, each with its reason. Keep this list short: a new entry
# needs the same care as a new layer.
ALLOWED_UPWARD = {
    # The room root names the room's tutorial targets, a component that lives with the tutorial
    # steps that read it; its field description needs the whole type.
    ("gameplay/LevelManager.cpp", "tutorial/StartTutorialHelper.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layer folder of a path relative to src/ ("platform/scene/detail/X.h" -> "platform/scene")."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    rank = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
    problems = []
    files = 0
    for directory, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            source = folder_of(relative)
            files += 1
            if source not in rank:
                problems.append(f"{relative}: folder '{source}' has no place in the layer order (scripts/check-layers.py)")
                continue
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    target = folder_of(included)
                    if target == source:
                        continue
                    if target not in rank:
                        problems.append(f"{relative}:{number}: includes \"{included}\", which is not in a folder of src/")
                    elif rank[target] > rank[source] and (relative, included) not in ALLOWED_UPWARD:
                        problems.append(f"{relative}:{number}: includes \"{included}\": {source} may not include {target}, "
                                        f"which is above it in the layer order (docs/ARCHITECTURE.md)")
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer order in {files} files")
        return 1
    print(f"check-layers: {files} files include down the layer order only")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a C++ file is not laid out as .clang-format says, naming each such file.

Usage: check-format.py ROOT [CLANG_FORMAT]. It reads every .cpp and .h under the project's code folders
and asks clang-format (14, the version Debian 12 ships) for the file as it would write it; nothing is
changed on disk. Reformat with `clang-format-14 -i FILE`.
"""
import pathlib
import shutil
import subprocess
import sys

FOLDERS = ["app", "bench", "fuzz", "src", "tests", "tools", "web"]


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    tool = sys.argv[2] if len(sys.argv) > 2 else (shutil.which("clang-format-14") or shutil.which("clang-format"))
    if not tool:
        print("check-format: clang-format-14 is not installed (scripts/install-deps.sh installs it)")
        return 1
    files = sorted(p for folder in FOLDERS for p in (root / folder).rglob("*") if p.suffix in (".cpp", ".h"))
    unformatted = []
    for path in files:
        wanted = subprocess.run([tool, "--style=file", str(path)], cwd=root, capture_output=True, check=True).stdout
        if wanted != path.read_bytes():
            unformatted.append(path.relative_to(root))
    for path in unformatted:
        print(f"{path}: not laid out as .clang-format says (clang-format-14 -i {path})")
    print(f"check-format: {len(unformatted)} of {len(files)} files to reformat" if unformatted
          else f"check-format: {len(files)} files laid out as .clang-format says")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Replays every room's recorded solution headless through the whole game and keeps one outcome
report per room, so the rooms can be shown to play the same before and after a change that should
not touch play (a room file rewritten, a refactor): the physics hash, the stars, the coins and the
end frame all match. Each replay gets a fresh save of its own whose progress is at its room (a
plain start plays the room the progress names), so nothing is read from or written to yours.

    scripts/replay-all.py --out /tmp/before             # build/ci/jellyarms, every solution
    ... change the rooms, rebuild (the build copies assets/ beside the game) ...
    scripts/replay-all.py --out /tmp/after
    scripts/replay-all.py --compare /tmp/before /tmp/after

--exe names another build of the game; --rooms 1-5 or --rooms 7 picks rooms. The replay reads the
room files the build copied beside the game, so a run refuses a build whose copy differs from
assets/Levels (rebuild first). --compare prints each room whose report differs, field by field,
and fails when one does or when a room is missing on either side.
"""
import argparse
import concurrent.futures
import filecmp
import json
import pathlib
import sqlite3
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOLUTIONS = ROOT / "assets" / "Solutions"


def parse_rooms(text):
    if not text:
        return sorted(int(p.stem.split("_")[1]) for p in SOLUTIONS.glob("Room_*.json"))
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def stale_rooms(exe):
    """Room files whose copy beside the game differs from the source tree's."""
    copied = exe.parent / "assets" / "Levels"
    return [p.name for p in sorted((ROOT / "assets" / "Levels").glob("*.json"))
            if not (copied / p.name).is_file() or not filecmp.cmp(p, copied / p.name, shallow=False)]


def save_at_room(folder, room):
    """A save file as the game writes it, holding only the progress record."""
    with sqlite3.connect(folder / "prefs.sqlite") as db:
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)")
        db.execute("INSERT INTO prefs VALUES('LevelKey', ?)", (json.dumps({"number": room, "maxStars": 3}),))


def replay(exe, room, out):
    name = f"Room_{room:02d}"
    report = out / f"{name}.json"
    report.unlink(missing_ok=True)
    with tempfile.TemporaryDirectory(prefix="replay-all-") as data:
        save_at_room(pathlib.Path(data), room)
        run = subprocess.run([str(exe), "--headless", "--data-dir", data, "--replay", str(SOLUTIONS / f"{name}.json"),
                              "--report", str(report)], capture_output=True, text=True)
    if run.returncode != 0 or not report.is_file():
        return f"{name}: the replay failed (exit {run.returncode}): {run.stderr.strip()[-300:]}"
    outcome = json.loads(report.read_text())
    return (f"{name}: {outcome.get('outcome')}, {outcome.get('stars')} stars, {outcome.get('coins')} coins, "
            f"frame {outcome.get('frames')}, hash {outcome.get('physicsHash')}")


def record(args):
    exe = pathlib.Path(args.exe).resolve()
    stale = stale_rooms(exe)
    if stale:
        print(f"replay-all: the build beside {exe} holds older copies of {', '.join(stale)}: rebuild first")
        return 1
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    rooms = parse_rooms(args.rooms)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        lines = list(pool.map(lambda room: replay(exe, room, out), rooms))
    for line in lines:
        print(line)
    failed = [line for line in lines if "failed" in line]
    print(f"replay-all: {len(rooms) - len(failed)} of {len(rooms)} reports in {out}")
    return 1 if failed else 0


def compare(before, after):
    before, after = pathlib.Path(before), pathlib.Path(after)
    names = sorted({p.name for p in before.glob("Room_*.json")} | {p.name for p in after.glob("Room_*.json")})
    differing = 0
    for name in names:
        if not (before / name).is_file() or not (after / name).is_file():
            print(f"{name}: only in {before if (before / name).is_file() else after}")
            differing += 1
            continue
        old, new = json.loads((before / name).read_text()), json.loads((after / name).read_text())
        changes = [f"{key} {old.get(key)} -> {new.get(key)}" for key in sorted(old.keys() | new.keys())
                   if old.get(key) != new.get(key)]
        if changes:
            print(f"{name}: {', '.join(changes)}")
            differing += 1
    print(f"replay-all: {len(names) - differing} of {len(names)} rooms play the same" if names
          else "replay-all: no reports to compare")
    return 1 if differing or not names else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", help="folder for one report per room")
    parser.add_argument("--exe", default=str(ROOT / "build" / "ci" / "jellyarms"), help="the game (default build/ci/jellyarms)")
    parser.add_argument("--rooms", help="N or N-M (default: every room with a solution)")
    parser.add_argument("--jobs", type=int, default=4, help="replays at once (default 4)")
    parser.add_argument("--compare", nargs=2, metavar=("BEFORE", "AFTER"), help="compare two folders of reports")
    args = parser.parse_args()
    if args.compare:
        return compare(*args.compare)
    if not args.out:
        parser.error("give --out FOLDER to record, or --compare BEFORE AFTER")
    return record(args)


if __name__ == "__main__":
    sys.exit(main())

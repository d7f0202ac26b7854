#!/usr/bin/python3
"""Checks that the committed pictures are the ones assets/make_assets.py draws.

Usage: check_assets.py ASSETS_DIR

Runs make_assets.py (with screen_layout.py beside it) in a temporary folder and
compares every file it writes with the committed one, byte for byte. A change
to the layout, or to the drawing, that was not followed by a new run fails here.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main(assets):
    with tempfile.TemporaryDirectory() as work:
        for script in ("make_assets.py", "screen_layout.py"):
            shutil.copy(os.path.join(assets, script), work)
        subprocess.run([sys.executable, "-B", os.path.join(work, "make_assets.py")], check=True)
        drawn = sorted(name for name in os.listdir(work) if not name.endswith(".py"))
        stale = []
        for name in drawn:
            committed = os.path.join(assets, name)
            with open(os.path.join(work, name), "rb") as new:
                if not os.path.exists(committed) or open(committed, "rb").read() != new.read():
                    stale.append(name)
    print(f"{len(drawn)} pictures drawn: {' '.join(drawn)}")
    if stale:
        print(f"not as committed: {' '.join(stale)}; run /usr/bin/python3 {assets}/make_assets.py and commit them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

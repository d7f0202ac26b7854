#!/usr/bin/python3
"""Checks that the exes of the Windows archives import only functions Windows 7 has.

usage: check_imports.py LIST ZIP...

LIST holds "DLL function" lines (windows7-imports.txt), each reviewed against Microsoft's
documented minimum supported client. Every function an exe of a ZIP imports must be on it:
a new one fails here until it is reviewed and added. Calls loaded at run time (winmm,
shell32, the DPI calls of Windows 10) are no imports: each is looked for where it is used.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

OBJDUMP = "x86_64-w64-mingw32-objdump"  # reads the 32-bit and the 64-bit PE alike


def imports(exe):
    """The (DLL, function) pairs of the exe's import table; fails when objdump does."""
    out = subprocess.run([OBJDUMP, "-p", exe], capture_output=True, text=True, check=True).stdout
    found, dll = set(), None
    for line in out.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1).upper()
            continue
        entry = re.match(r"\t[0-9a-f]+\t +[0-9]+  (\S+)$", line)
        if entry and dll:
            found.add((dll, entry.group(1)))
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as listed:
        allowed = {tuple(line.split()) for line in listed if line.strip() and not line.startswith("#")}
    faults = 0
    for archive in argv[2:]:
        with tempfile.TemporaryDirectory() as scratch, zipfile.ZipFile(archive) as zipped:
            exe = zipped.extract("zembra.exe", scratch)
            found = imports(exe)
        if not found:
            print(f"{os.path.basename(archive)}: objdump found no imports in zembra.exe")
            faults += 1
        for dll, function in sorted(found - allowed):
            print(f"{os.path.basename(archive)}: zembra.exe imports {dll} {function}, not reviewed for Windows 7")
            faults += 1
        print(f"{os.path.basename(archive)}: {len(found)} imports, {len(found & allowed)} of them reviewed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

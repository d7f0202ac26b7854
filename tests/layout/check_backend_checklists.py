#!/usr/bin/python3
"""Each backend file's opening checklist names exactly the backend.h and os.h functions
the file defines, so that a change to one shows in the same diff as the other.

    check_backend_checklists.py SRC_DIR

A checklist is the comment lines "// backend.h: A, B, ..." and "// os.h: ..." near the top
(continued on lines that start "//   "); "none" stands for no function. A file that
defines none needs no checklist. Prints one line per fault; exits 1 if there is any.
"""

import pathlib
import re
import sys

BACKEND_FOLDERS = ("win32", "sdl", "unix", "x11", "headless")


def declared(src):
    """The functions backend.h and os.h declare."""
    found = {}
    for header, path in (("backend.h", "platform/toolkit/backend.h"), ("os.h", "platform/os.h")):
        text = (src / path).read_text(encoding="utf-8")
        found[header] = set(re.findall(r"([A-Za-z_][A-Za-z0-9_]*)\(", text))
    return found


def defined(text, contract):
    """The contract's functions a file defines inside namespace backend { } and os { }."""
    found = {"backend.h": set(), "os.h": set()}
    header = None
    for line in text.splitlines():
        opened = re.match(r"namespace (backend|os) \{", line)
        if opened:
            header = opened.group(1) + ".h"
            continue
        if re.match(r"\}  // namespace (backend|os)", line):
            header = None
            continue
        if header and re.match(r"[A-Za-z]", line):
            name = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\(", line)
            if name and name.group(1) in contract[header] and not line.startswith(("using ", "struct ", "class ")):
                found[header].add(name.group(1))
    return found


def listed(text):
    """The checklist's names, by header; None for a header it does not list."""
    found = {"backend.h": None, "os.h": None}
    lines = text.splitlines()[:40]
    for i, line in enumerate(lines):
        start = re.match(r"// (backend\.h|os\.h): (.*)", line)
        if not start:
            continue
        words = start.group(2)
        for more in lines[i + 1:]:
            if not more.startswith("//   "):
                break
            words += " " + more[2:]
        names = {w for w in re.split(r"[,\s]+", words.rstrip(".")) if w}
        found[start.group(1)] = set() if names == {"none"} else names
    return found


def main():
    src = pathlib.Path(sys.argv[1])
    contract = declared(src)
    faults = 0
    for folder in BACKEND_FOLDERS:
        for path in sorted((src / "platform" / folder).glob("*.cpp")):
            text = path.read_text(encoding="utf-8")
            have, said = defined(text, contract), listed(text)
            if not any(have.values()):
                continue
            for header in ("backend.h", "os.h"):
                if said[header] is None:
                    print(f"{path}: no '// {header}:' line in its opening checklist")
                    faults += 1
                elif said[header] != have[header]:
                    missing = sorted(have[header] - said[header])
                    extra = sorted(said[header] - have[header])
                    print(f"{path}: the {header} checklist lacks {missing} and names {extra}, not defined here")
                    faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

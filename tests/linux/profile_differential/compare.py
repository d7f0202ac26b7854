#!/usr/bin/python3
"""Differential test of the private-profile rules: the same zembra.ini files read and
written by our implementation (profile_text_tool) and by the Windows functions under
wine (win32_profile_tool.exe). Every value read and every file written must match,
except for the differences listed, with their reasons, in known_differences.txt.

usage: compare.py OURS_TOOL WIN32_TOOL WORK_DIR

WORK_DIR is empty and private; wine must be ready to run (WINEPREFIX set).
Prints each difference; exits 1 when one is not a known one.
"""
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

FLAGS = ["bNoStartup", "bNoMusic", "bNoTerrainSound", "bNoSound", "bNormalMouse",
         "bAutoMpSave", "bMFill", "bMSync", "bNoSC"]
DEFAULT_LOCATION = "Game\\dunmark_x1\\dunmark_x1.exe"


def read(section, key, default=""):
    return ("R", section, key, default)


def write(section, key, value):
    return ("W", section, key, value)


def launcher_run(location, flags):
    """What one run of the launcher asks: every key read, then every key written."""
    ops = [read("GENERAL", "sLocation", DEFAULT_LOCATION)]
    ops += [read("PARAMETRES", key) for key in FLAGS]
    ops.append(write("GENERAL", "sLocation", location))
    ops += [write("PARAMETRES", key, "1" if key in flags else "0") for key in FLAGS]
    ops.append(read("GENERAL", "sLocation", DEFAULT_LOCATION))
    return ops


UTF16_LE_MARK = b"\xff\xfe"
UTF16_BE_MARK = b"\xfe\xff"
OTHERS_TEXT = "; note\r\n[GENERAL]\r\nsLocation=a.exe\r\n[Other]\r\nk = v\r\n\r\n[PARAMETRES]\r\nbNoSC=1\r\n"


def edge_cases():
    L = DEFAULT_LOCATION
    cases = [
        ("no file", None, launcher_run(L, [])),
        ("empty file", b"", launcher_run(L, ["bMFill"])),
        ("normal CRLF", b"[GENERAL]\r\nsLocation=a.exe\r\n[PARAMETRES]\r\nbNoMusic=1\r\n",
         launcher_run("a.exe", ["bNoMusic"])),
        ("LF only", b"[GENERAL]\nsLocation=a.exe\n[PARAMETRES]\nbNoMusic=1\n", launcher_run("a.exe", ["bNoMusic"])),
        ("CR only", b"[GENERAL]\rsLocation=a.exe\r", launcher_run("a.exe", [])),
        ("no final line end", b"[GENERAL]\r\nsLocation=a.exe", launcher_run("a.exe", [])),
        ("odd spacing", b"  [ GENERAL ]  \n\t sLocation \t=\t a b.exe \t\n\n\n[PARAMETRES]\nbNoSC   =   7   \n",
         launcher_run("a b.exe", ["bNoSC"])),
        ("letter case", b"[general]\nSLOCATION=x.exe\n[Parametres]\nBNOMUSIC=1\n", launcher_run("x.exe", [])),
        ("double quotes", b"[GENERAL]\nsLocation=\"Game Files\\x.exe\"\n", launcher_run("Game Files\\x.exe", [])),
        ("single quotes", b"[GENERAL]\nsLocation='x.exe'\n", launcher_run("x.exe", [])),
        ("unbalanced quotes", b"[GENERAL]\nsLocation=\"x.exe\n[PARAMETRES]\nbMSync='1\n", launcher_run("\"x.exe", [])),
        ("lone quote", b"[GENERAL]\nsLocation=\"\n", launcher_run("\"", [])),
        ("empty quotes", b"[GENERAL]\nsLocation=\"\"\n", [read("GENERAL", "sLocation", "dflt")]),
        ("comments", b"; head\n[GENERAL]\n; inside\nsLocation=a.exe\n;sLocation=b.exe\n# hash\n",
         launcher_run("c.exe", [])),
        ("other sections", b"[Display]\nWidth=800\n[GENERAL]\nsLocation=a.exe\n[Zeta]\nk=v\n",
         launcher_run("a.exe", ["bNoStartup"])),
        ("duplicate keys", b"[PARAMETRES]\nbNoMusic=1\nbNoMusic=0\nbnomusic=1\n", launcher_run(L, [])),
        ("duplicate sections", b"[PARAMETRES]\nbNoMusic=0\n[GENERAL]\nsLocation=a\n[PARAMETRES]\nbMFill=1\n",
         launcher_run("a", ["bMFill"])),
        ("empty value", b"[GENERAL]\nsLocation=\n", launcher_run("", ["bNoSC"])),
        ("line without equals", b"[GENERAL]\nsLocation\n[PARAMETRES]\nbNoMusic\n", launcher_run(L, ["bNoMusic"])),
        ("nameless lines", b"[GENERAL]\n=1\n=2\n  =3\nsLocation=a\n", launcher_run("a", [])),
        ("header without bracket", b"[GENERAL\nsLocation=a\n", launcher_run("a", [])),
        ("text after header", b"[GENERAL] ; note\nsLocation=a\n", launcher_run("a", [])),
        ("bracket inside header", b"[GEN]ERAL]\nsLocation=a\n[GENERAL]\nsLocation=b\n", launcher_run("b", [])),
        ("empty header", b"[]\nx=1\n[GENERAL]\nsLocation=a\n", launcher_run("a", [])),
        ("keys before sections", b"top=1\nsLocation=z\n[GENERAL]\nsLocation=a\n", launcher_run("a", [])),
        ("equals in value", b"[GENERAL]\nsLocation==a=b=\n", launcher_run("=a=b=", [])),
        ("same value unchanged file", b"[GENERAL]\n\n sLocation = a \n", [write("GENERAL", "sLocation", "a")]),
        ("value case change", b"[GENERAL]\nsLocation=abc\n", [write("GENERAL", "sLocation", "ABC")]),
        ("value blanks", b"", [write("GENERAL", "sLocation", "  v  "), read("GENERAL", "sLocation")]),
        ("name blanks", b"", [write(" GENERAL ", " sLocation ", "v"), read("GENERAL", "sLocation")]),
        ("ctrl-z", b"[GENERAL]\nsLocation=a\x1a\n\x1a", launcher_run("a", [])),
        ("tabs and vertical blanks", b"[GENERAL]\n\x0b\x0csLocation\x0b=\x0ca\x0b\n", launcher_run("a", [])),
        ("UTF-8 mark", b"\xef\xbb\xbf[GENERAL]\nsLocation=a\n", launcher_run("b", [])),
        ("UTF-16LE mark", UTF16_LE_MARK + OTHERS_TEXT.encode("utf-16-le"), launcher_run("b.exe", ["bNoMusic"])),
        ("UTF-16BE mark", UTF16_BE_MARK + OTHERS_TEXT.encode("utf-16-be"), launcher_run("b.exe", ["bMFill"])),
        ("UTF-16LE mark, unchanged", UTF16_LE_MARK + OTHERS_TEXT.encode("utf-16-le"),
         [write("GENERAL", "sLocation", "a.exe")]),
        ("UTF-16LE mark only", UTF16_LE_MARK, launcher_run("b.exe", [])),
        ("UTF-16LE LF and odd length", UTF16_LE_MARK + "[GENERAL]\nsLocation=a\n".encode("utf-16-le") + b"x",
         launcher_run("b", [])),
        ("UTF-16LE lone surrogate", UTF16_LE_MARK + "[GENERAL]\r\nsLocation=a\r\n[X]\r\nk=".encode("utf-16-le")
         + b"\x00\xd8" + "\r\n".encode("utf-16-le"), launcher_run("b", [])),
        ("UTF-16LE Cyrillic", UTF16_LE_MARK + "[GENERAL]\r\nsLocation=Игры\\Р.exe\r\n[Свое]\r\nк=в\r\n".encode("utf-16-le"),
         launcher_run("Игры\\Б.exe", [])),
        ("reversed marks only", b"\xfe\xff\xff\xfe", [read("GENERAL", "sLocation", "d")]),
        ("NUL in lines", b"[GENERAL]\r\nsLocation=a\x00tail\r\n[Other]\r\nk=v\x00w\r\n\x00only\r\n; c\x00d\r\n"
         b"[He\x00ader]\r\nz=1\r\n", launcher_run("b", [])),
        ("UTF-16LE NUL in lines", UTF16_LE_MARK + "[GENERAL]\r\nsLocation=a\r\n[Other]\r\nk=v\0w\r\n".encode("utf-16-le"),
         launcher_run("b", [])),
        ("flags of every form", b"[PARAMETRES]\nbNoSC=2147483648\nbMFill=1\nbMSync=0x0\nbAutoMpSave=1.0\n"
         b"bNormalMouse=-1\nbNoSound=yes\nbNoTerrainSound=$10\nbNoMusic=0\nbNoStartup=7\n",
         launcher_run(L, ["bNoStartup", "bNoTerrainSound", "bNormalMouse", "bMFill"])),
        ("long value", b"[GENERAL]\nsLocation=" + b"x" * 3000 + b"\n", launcher_run("x" * 2047, [])),
        ("long quoted value", b"[GENERAL]\nsLocation=\"" + b"q" * 2047 + b"\"\n",
         [read("GENERAL", "sLocation")]),
        ("quoted value at the cut", b"[GENERAL]\nsLocation=\"" + b"q" * 3000 + b"\"\n",
         [read("GENERAL", "sLocation")]),
        ("value of 2047", b"[GENERAL]\nsLocation=" + b"y" * 2047 + b"\n", [read("GENERAL", "sLocation")]),
        ("default with trailing spaces", b"", [read("GENERAL", "sLocation", "dflt   "),
                                              read("GENERAL", "sLocation", "   ")]),
        ("quoted default", b"", [read("GENERAL", "sLocation", "\"d\"")]),
        ("Cyrillic UTF-8", "[GENERAL]\nsLocation=Игры\\Р.exe\n".encode(), launcher_run("Игры\\Р.exe", [])),
        ("Latin-1 bytes", b"[GENERAL]\nsLocation=caf\xe9\xa0\n", [read("GENERAL", "sLocation")]),
        # The first write drops the line's leading blank, so the mark's bytes then open the file.
        ("blank then mark bytes, one write", b" \xef\xbb\xbf=4\n=8\n4\n=4\n1\n", [write("", "", "\x0e")]),
        ("blank then mark bytes, two writes", b" \xef\xbb\xbf=4\n=8\n4\n=4\n1\n",
         [write("", "", "\x0e"), write("", "", "\x0e"), read("", "", "d")]),
    ]
    return cases


FRAGMENT_SECTIONS = ["GENERAL", "general", " GENERAL ", "PARAMETRES", "Parametres", "Other", "x y"]
FRAGMENT_KEYS = ["sLocation", "SLOCATION", "bNoMusic", "bnomusic", "bMFill", "bNoSC", "k", "Width"]
FRAGMENT_VALUES = ["1", "0", "7", "", " 1 ", "\"q\"", "'s'", "\"", "a=b", "Game\\x.exe", "yes", "x" * 40]
LINE_ENDS = ["\r\n", "\n", "\r", "\r\n\r\n", "\n\n"]


def generated_file(rng):
    parts = []
    for _ in range(rng.randint(0, 12)):
        kind = rng.random()
        if kind < 0.2:
            parts.append(rng.choice(["", " ", "\t"]) + "[" + rng.choice(FRAGMENT_SECTIONS) + "]")
        elif kind < 0.3:
            parts.append(rng.choice(["; comment", ";", "# hash", "plain line"]))
        elif kind < 0.35:
            parts.append("")
        else:
            parts.append(rng.choice(["", " ", "\t"]) + rng.choice(FRAGMENT_KEYS) + rng.choice(["", " ", "\t "]) +
                         "=" + rng.choice(["", " ", "  "]) + rng.choice(FRAGMENT_VALUES) + rng.choice(["", " "]))
    end = rng.choice(LINE_ENDS)
    text = end.join(parts)
    if rng.random() < 0.7:
        text += end
    return text.encode()


def generated_ops(rng):
    if rng.random() < 0.5:
        return launcher_run(rng.choice(["a.exe", "Game\\x.exe", " spaced ", "\"q\""]),
                            [f for f in FLAGS if rng.random() < 0.3])
    ops = []
    for _ in range(rng.randint(1, 6)):
        if rng.random() < 0.5:
            ops.append(read(rng.choice(FRAGMENT_SECTIONS), rng.choice(FRAGMENT_KEYS), rng.choice(["", "d", "d "])))
        else:
            ops.append(write(rng.choice(FRAGMENT_SECTIONS), rng.choice(FRAGMENT_KEYS), rng.choice(FRAGMENT_VALUES)))
    return ops


def hexed(data):
    if isinstance(data, str):
        data = data.encode()
    return data.hex() if data else "-"


def to_wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(tool_command, batch, cwd):
    # Into files, not pipes: programs wine starts beside the tool (its services) inherit
    # the output and keep a pipe open long after the tool has ended.
    out_path, err_path = batch + ".out", batch + ".err"
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        code = subprocess.call(tool_command + [batch], stdout=out, stderr=err, stdin=subprocess.DEVNULL, cwd=cwd,
                               timeout=int(os.environ.get("PROFILE_DIFF_TIMEOUT", "240")) * int(os.environ.get("E2E_WAIT_SCALE", "1")))
    if code != 0:
        sys.stderr.write(open(err_path, encoding="utf-8", errors="replace").read())
        raise SystemExit(f"{tool_command[-1]} failed with {code}")
    return open(out_path, "rb").read().decode().replace("\r", "").split("\n")


def known_differences():
    known = {}
    path = os.path.join(HERE, "known_differences.txt")
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, _, reason = line.partition(" | ")
                known[name.strip()] = reason.strip()
    return known


def show(data):
    text = bytes.fromhex(data).decode("utf-8", errors="backslashreplace") if data not in ("-", "ok", "refused") else data
    return repr(text if len(text) < 80 else text[:60] + f"...({len(text)} bytes)")


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    ours_tool, win32_tool, work = sys.argv[1:]
    rng = random.Random(20261215)
    cases = edge_cases() + [(f"generated {n}", generated_file(rng), generated_ops(rng)) for n in range(150)]

    batches = {}
    for side in ("ours", "win32"):
        folder = os.path.join(work, side)
        os.makedirs(folder)
        lines = []
        for index, (name, initial, ops) in enumerate(cases):
            path = os.path.join(folder, f"case{index:03}.ini")
            if initial is not None:
                with open(path, "wb") as f:
                    f.write(initial)
            shown_path = path if side == "ours" else to_wine_path(path)
            for op, section, key, value in ops:
                lines.append(f"{op} {hexed(shown_path)} {hexed(section)} {hexed(key)} {hexed(value)}")
        batches[side] = os.path.join(work, f"{side}.batch")
        with open(batches[side], "w") as f:
            f.write("\n".join(lines) + "\n")

    answers = {"ours": run([ours_tool], batches["ours"], work),
               "win32": run(["wine", win32_tool], batches["win32"], work)}

    known = known_differences()
    differing = {}
    line = 0
    for index, (name, _, ops) in enumerate(cases):
        notes = []
        for op in ops:
            a, b = answers["ours"][line], answers["win32"][line]
            line += 1
            if a != b:
                notes.append(f"  {op[0]} [{op[1]}] {op[2]} ({op[3]!r}): ours {show(a)}, Windows {show(b)}")
        files = [os.path.join(work, side, f"case{index:03}.ini") for side in ("ours", "win32")]
        contents = [open(f, "rb").read() if os.path.exists(f) else None for f in files]
        if contents[0] != contents[1]:
            notes.append(f"  file: ours {contents[0]!r:.300}\n        Windows {contents[1]!r:.300}")
        if notes:
            differing[name] = notes

    unexplained = 0
    for name, notes in differing.items():
        reason = known.get(name)
        print(f"{'known' if reason else 'DIFFERENT'}: {name}" + (f" -- {reason}" if reason else ""))
        print("\n".join(notes))
        unexplained += 0 if reason else 1
    for name in known:
        if name not in differing:
            print(f"listed but now the same: {name}")
    print(f"{len(cases)} cases, {len(differing)} differ, {unexplained} unexplained")
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The player's guide as plain text for the release archives.

    guide_text.py GUIDE.md OUTPUT.txt VERSION windows|unix

Headings become underlined lines, emphasis and code marks go, code blocks are indented
instead of fenced, and a line with the version follows the title. "windows" writes CRLF line ends after a UTF-8 byte order mark,
so Notepad on any Windows shows the Cyrillic; "unix" writes plain UTF-8 with LF.
"""

import re
import sys


def plain(line):
    line = re.sub(r"\*\*(.+?)\*\*", r"\1", line)
    line = re.sub(r"`([^`]+)`", r"\1", line)
    return re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", line)


def convert(markdown, version):
    out = []
    titled = False
    in_code = False
    for line in markdown.splitlines():
        heading = re.match(r"^(#{1,4}) +(.*)$", line)
        if line.startswith("```"):
            in_code = not in_code
        elif in_code:
            out.append("    " + line)
        elif heading:
            text = plain(heading.group(2))
            out += [text, {1: "=", 2: "=", 3: "-", 4: "~"}[len(heading.group(1))] * len(text)]
            if not titled:
                out += ["", f"Версия / Version {version}"]
                titled = True
        else:
            out.append(plain(line))
    while out and not out[-1]:
        out.pop()
    return out


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in ("windows", "unix"):
        sys.exit(__doc__.strip())
    source, target, version, style = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        lines = convert(f.read(), version)
    if style == "windows":
        data = "\ufeff" + "".join(line + "\r\n" for line in lines)
    else:
        data = "".join(line + "\n" for line in lines)
    with open(target, "w", encoding="utf-8", newline="") as f:
        f.write(data)


if __name__ == "__main__":
    main()

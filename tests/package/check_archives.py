#!/usr/bin/python3
"""Checks the release archives of scripts/package.sh as a player and a packager would see them.

    check_archives.py ARCHIVES_DIR VERSION EPOCH REPO

Each archive: its name; exactly the files a player gets, in name order, at the top; every
time EPOCH, owner 0, modes 755 for the program and 644 for the rest; the right program
(a 32-bit or 64-bit exe, whose version record carries VERSION; an x86-64 Linux program);
the guide as text for that system with the version under its title; the icon as the art.
The Linux archive also: a desktop entry that starts the program in its own folder, and lib/
with the libraries it carries (shared objects for x86-64, each finding the others through
$ORIGIN, as the program finds lib/), the General MIDI
sound font, and a licence per part.
(scripts/package.sh checks what the libraries need from the system.)
Prints one line per archive; exits 1 at the first fault.
"""

import re
import struct
import subprocess
import sys
import tempfile
import tarfile
import time
import zipfile
from pathlib import Path

I386, AMD64 = 0x14C, 0x8664


def fail(archive, message):
    sys.exit(f"FAIL {archive}: {message}")


def pe_machine_and_version(exe):
    if exe[:2] != b"MZ":
        return None, None
    header = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[header:header + 4] != b"PE\0\0":
        return None, None
    machine = struct.unpack_from("<H", exe, header + 4)[0]
    # VS_FIXEDFILEINFO: signature, struct version, then file version MS and LS
    at = exe.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return machine, None
    ms, ls = struct.unpack_from("<II", exe, at + 8)
    return machine, (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def version_numbers(version):
    parts = [int(p) for p in version.split(".")]
    return tuple(parts + [0] * (4 - len(parts)))


def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        return [(i.filename, i.date_time, None, (i.external_attr >> 16) & 0o7777, archive.read(i))
                for i in archive.infolist()]


def read_tar(path):
    with tarfile.open(path, "r:gz") as archive:
        return [(i.name, i.mtime, (i.uid, i.gid), i.mode, archive.extractfile(i).read() if i.isfile() else None)
                for i in archive.getmembers()]


def check_guide(name, data, version, windows):
    if windows:
        if not data.startswith(b"\xef\xbb\xbf"):
            fail(name, "the Windows guide has no UTF-8 byte order mark (Notepad may show the Cyrillic wrong)")
        if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
            fail(name, "the Windows guide has lines that do not end in CR LF")
    elif b"\r" in data or data.startswith(b"\xef\xbb\xbf"):
        fail(name, "the Linux guide has CR characters or a byte order mark")
    text = data.decode("utf-8-sig")
    if f"Version {version}" not in text.splitlines()[:5] and f"Версия / Version {version}" not in text.splitlines()[:5]:
        fail(name, f"the guide does not name version {version} under its title")
    for word in ("sLocation", "Scroll Lock", "Program Files", "VirtualStore", "wine"):
        if word not in text:
            fail(name, f"the guide never mentions {word}")


# What lib/ holds besides the libraries: the sound font, and one licence per part
# (licences/NAME-VERSION.txt).
BUNDLED_PARTS = ("SDL2", "SDL2_ttf", "SDL2_mixer", "FluidSynth", "libglib2.0-0", "timgm6mb-soundfont",
                 "libjpeg62-turbo")
BUNDLED_LIBRARIES = ("libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libfluidsynth.so.3",
                     "libglib-2.0.so.0")


def run_path(elf):
    """The DT_RUNPATH (or DT_RPATH) of an ELF file, or None."""
    with tempfile.NamedTemporaryFile() as f:
        f.write(elf)
        f.flush()
        dynamic = subprocess.run(["readelf", "-d", f.name], capture_output=True, text=True, check=True).stdout
    found = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*?)\]", dynamic)
    return found.group(1) if found else None


def check_linux_files(name, files):
    if run_path(files["zembra"]) != "$ORIGIN/lib":
        fail(name, f"zembra finds its libraries through {run_path(files['zembra'])}, not $ORIGIN/lib")
    libraries = [entry for entry in files if re.fullmatch(r"lib/.+\.so[.0-9]*", entry)]
    for library in BUNDLED_LIBRARIES:
        if f"lib/{library}" not in libraries:
            fail(name, f"lib/ has no {library}")
    for entry in libraries:
        data = files[entry]
        if data[:4] != b"\x7fELF" or struct.unpack_from("<HH", data, 16) != (3, 62):
            fail(name, f"{entry} is not an x86-64 shared object")
        if "/" in entry[len("lib/"):]:
            fail(name, f"{entry} is not at the top of lib/, where the others look for it")
        if run_path(data) != "$ORIGIN":
            fail(name, f"{entry} finds the other libraries through {run_path(data)}, not $ORIGIN")
    if files.get("lib/TimGM6mb.sf2", b"")[8:12] != b"sfbk":
        fail(name, "lib/TimGM6mb.sf2 is no sound font")
    licences = [entry for entry in files if entry.startswith("lib/licences/") and files[entry] is not None]
    for part in BUNDLED_PARTS:
        if not any(re.fullmatch(rf"lib/licences/{re.escape(part)}-[0-9][^/]*\.txt", entry) for entry in licences):
            fail(name, f"lib/licences/ has no {part}-VERSION.txt")
    entry = files["zembra.desktop"].decode("utf-8")
    keys = dict(line.split("=", 1) for line in entry.splitlines()[1:] if "=" in line)
    if not entry.startswith("[Desktop Entry]\n") or keys.get("Type") != "Application" or not keys.get("Name"):
        fail(name, "zembra.desktop is no application entry")
    # %k is the entry's own path: the program starts in the folder it lies in
    if "%k" not in keys.get("Exec", "") or "exec ./zembra" not in keys["Exec"]:
        fail(name, f"zembra.desktop does not start ./zembra in its own folder: Exec={keys.get('Exec')}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    folder, version, epoch, repo = Path(sys.argv[1]), sys.argv[2], int(sys.argv[3]), Path(sys.argv[4])
    icon = (repo / "assets" / "zembra.png").read_bytes()
    expected = {
        f"Varnholt-Launcher-{version}-windows-x86.zip": ("windows", I386),
        f"Varnholt-Launcher-{version}-windows-x64.zip": ("windows", AMD64),
        f"Varnholt-Launcher-{version}-linux-x86_64.tar.gz": ("linux", None),
    }
    present = sorted(p.name for p in folder.iterdir() if p.is_file())
    if present != sorted(expected):
        fail(folder, f"holds {present}, expected {sorted(expected)}")
    zip_time = time.gmtime(epoch)[:5] + (time.gmtime(epoch)[5] // 2 * 2,)  # zip keeps even seconds
    for name, (system, machine) in expected.items():
        entries = (read_zip if system == "windows" else read_tar)(folder / name)
        program = "zembra.exe" if system == "windows" else "zembra"
        names = [e[0] for e in entries]
        top = [n for n in names if "/" not in n]
        wanted = sorted(["player-guide.txt", program] +
                        (["lib", "zembra.desktop", "zembra.png"] if system == "linux" else []))
        if top != wanted or names != sorted(names):
            fail(name, f"entries {names}: expected {wanted} at the top, everything in name order")
        files = {}
        for entry, stamp, owner, mode, data in entries:
            if stamp != (zip_time if system == "windows" else epoch):
                fail(name, f"{entry} has the time {stamp}, not SOURCE_DATE_EPOCH {epoch}")
            if owner not in (None, (0, 0)):
                fail(name, f"{entry} belongs to {owner}, not 0:0")
            executable = entry == program or data is None  # the program and folders
            if mode != (0o755 if executable else 0o644):
                fail(name, f"{entry} has mode {oct(mode)}")
            files[entry] = data
        if system == "windows":
            found, numbers = pe_machine_and_version(files[program])
            if found != machine:
                fail(name, f"zembra.exe is for machine {found and hex(found)}, expected {hex(machine)}")
            if numbers != version_numbers(version):
                fail(name, f"zembra.exe's version record says {numbers}, expected {version}")
        else:
            data = files[program]
            if data[:4] != b"\x7fELF" or struct.unpack_from("<H", data, 18)[0] != 62:
                fail(name, "zembra is not an x86-64 Linux program")
            if files["zembra.png"] != icon:
                fail(name, "zembra.png is not assets/zembra.png")
            check_linux_files(name, files)
        check_guide(name, files["player-guide.txt"], version, system == "windows")
        print(f"ok {name}: {', '.join(names)}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes a .zip or .tar.gz again so that its bytes depend only on its files.

    normalize_archive.py ARCHIVE EPOCH

Entries in name order; every time EPOCH (seconds since 1970, UTC); owner root:root
(uid and gid 0); mode 755 for a file with any execute bit, 644 otherwise; no time or
name in the gzip header. The contents and names are kept as they are.
"""

import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def mode_of(mode):
    return 0o755 if mode & 0o111 else 0o644


def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        return [(info.filename, info.is_dir(), (info.external_attr >> 16) & 0o7777, archive.read(info))
                for info in archive.infolist()]


def read_tar(path):
    entries = []
    with tarfile.open(path, "r:gz") as archive:
        for info in archive.getmembers():
            if info.isdir():
                entries.append((info.name + "/", True, info.mode, b""))
            elif info.isfile():
                entries.append((info.name, False, info.mode, archive.extractfile(info).read()))
            else:
                sys.exit(f"{path}: {info.name} is neither a file nor a folder")
    return entries


def write_zip(path, entries, epoch):
    # A zip holds local time without a zone: the same UTC reading everywhere, 1980 at least.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, is_dir, mode, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3  # Unix, so unzip on Linux restores the modes
            if is_dir:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            else:
                info.external_attr = (0o100000 | mode_of(mode)) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data, compresslevel=9)


def write_tar(path, entries, epoch):
    with open(path, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as packed, \
            tarfile.open(fileobj=packed, mode="w", format=tarfile.USTAR_FORMAT) as archive:
        for name, is_dir, mode, data in entries:
            info = tarfile.TarInfo(name.rstrip("/"))
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if is_dir:
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                archive.addfile(info)
            else:
                info.mode = mode_of(mode)
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit(__doc__.strip())
    path, epoch = sys.argv[1], int(sys.argv[2])
    if path.endswith(".zip"):
        read, write = read_zip, write_zip
    elif path.endswith(".tar.gz"):
        read, write = read_tar, write_tar
    else:
        sys.exit(f"{path}: not a .zip or .tar.gz")
    entries = sorted(read(path), key=lambda entry: entry[0].encode())
    names = [entry[0] for entry in entries]
    if len(set(names)) != len(names):
        sys.exit(f"{path}: the same name twice")
    temporary = path + ".tmp"
    write(temporary, entries, epoch)
    os.replace(temporary, path)


if __name__ == "__main__":
    main()

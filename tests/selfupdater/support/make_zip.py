#!/usr/bin/env python3
# Writes a zip archive for the self-updater tests, entries stored as given
# (names are not cleaned, so escaping names can be made on purpose):
#   make_zip.py OUT KIND NAME VALUE [KIND NAME VALUE ...]
# KIND: file (VALUE a path to copy), text (VALUE the bytes), moded (VALUE
# an octal mode, a blank, the bytes), link (VALUE the link target), dir
# (VALUE ignored).
import stat
import sys
import zipfile

out, rest = sys.argv[1], sys.argv[2:]
with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_STORED, allowZip64=True) as z:
    for i in range(0, len(rest), 3):
        kind, name, value = rest[i:i + 3]
        info = zipfile.ZipInfo(name, date_time=(2024, 3, 1, 12, 0, 0))
        info.create_system = 3
        if kind == "file":
            info.external_attr = (stat.S_IFREG | 0o755) << 16
            with open(value, "rb") as f:
                z.writestr(info, f.read())
        elif kind == "text":
            info.external_attr = (stat.S_IFREG | 0o644) << 16
            z.writestr(info, value.encode())
        elif kind == "moded":
            mode, _, data = value.partition(" ")
            info.external_attr = (stat.S_IFREG | int(mode, 8)) << 16
            z.writestr(info, data.encode())
        elif kind == "link":
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, value.encode())
        elif kind == "dir":
            info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
            z.writestr(info, b"")
        else:
            sys.exit("unknown kind " + kind)

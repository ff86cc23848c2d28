#!/usr/bin/env python3
"""Where a process's resident pages are: its /proc/PID/smaps summed per group and per mapped file.
   bench/startup/smaps_table.py PID [TOP]   (TOP: how many files to list, default 25)
Groups: the program's own libraries (the bundle's Frameworks), Qt, libcurl and the libraries only it
brings (TLS, LDAP, Kerberos, ...), other system libraries, heap and anonymous memory, shared memory."""
import collections
import sys

CURL_FAMILY = ("libcurl", "libnghttp2", "librtmp", "libpsl", "libgssapi", "libkrb5", "libk5crypto",
               "libkrb5support", "libcom_err", "libldap", "liblber", "libsasl2", "libbrotli", "libidn2",
               "libgnutls", "libhogweed", "libnettle", "libtasn1", "libp11-kit", "libkeyutils", "libssl")


def group_of(name):
    base = name.rsplit("/", 1)[-1]
    if "/Frameworks/" in name or "/MacOS/" in name:
        return "program's own libraries"
    if base.startswith("libQt6") or "/qt6/plugins/" in name:
        return "Qt and its plugins"
    if base.startswith(CURL_FAMILY):
        return "libcurl and its family"
    if name in ("[heap]", "") or name.startswith("[anon"):
        return "heap and anonymous"
    if name.startswith("/dev/shm") or name.startswith("/SYSV") or "memfd:" in name:
        return "shared memory"
    if name.startswith("["):
        return "stack and kernel"
    return "other files"


def main():
    pid = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    per_file = collections.defaultdict(lambda: [0, 0, 0, 0])  # rss, private dirty, exec rss, read-only rss
    name, perms = "", ""
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                perms = fields[1]
                name = " ".join(fields[5:])
            elif fields[0] == "Rss:":
                kb = int(fields[1])
                per_file[name][0] += kb
                if "x" in perms:
                    per_file[name][2] += kb
                elif "w" not in perms:
                    per_file[name][3] += kb
            elif fields[0] == "Private_Dirty:":
                per_file[name][1] += int(fields[1])
    groups = collections.defaultdict(lambda: [0, 0, 0, 0, 0])
    for file, sizes in per_file.items():
        g = groups[group_of(file)]
        for i in range(4):
            g[i] += sizes[i]
        g[4] += 1
    print(f"{'group':<28} {'files':>5} {'Rss KB':>8} {'dirty KB':>9} {'code KB':>8} {'ro KB':>7}")
    for group, g in sorted(groups.items(), key=lambda item: -item[1][0]):
        print(f"{group:<28} {g[4]:>5} {g[0]:>8} {g[1]:>9} {g[2]:>8} {g[3]:>7}")
    total = [sum(g[i] for g in groups.values()) for i in range(4)]
    print(f"{'total':<28} {'':>5} {total[0]:>8} {total[1]:>9} {total[2]:>8} {total[3]:>7}")
    print()
    print(f"{'file':<60} {'Rss KB':>8} {'dirty KB':>9}")
    for file, sizes in sorted(per_file.items(), key=lambda item: -item[1][0])[:top]:
        print(f"{(file or '[anonymous]')[-60:]:<60} {sizes[0]:>8} {sizes[1]:>9}")


main()

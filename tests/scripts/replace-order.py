#!/usr/bin/env python3
"""Reads what a program did to its files, as `strace -f -y -e trace=fsync,fdatasync,rename,
renameat,renameat2,linkat,umask` wrote it, and checks that each file named was put in place so that
a crash of the machine leaves it whole: each rename (or link) that put it in place took a file
whose bytes had been flushed to the disk (fsync or fdatasync) before, and its folder was flushed
(fsync) after. Also checks that the program never changed its umask, which other threads read when
they create files.

Usage: replace-order.py TRACE WORK_DIR FILE...
FILE is relative to WORK_DIR, the program's working folder. Prints each fault and exits 1 when
there is one.
"""
import os
import re
import sys

CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)")
UNFINISHED = re.compile(r"^(\d+)\s+(.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$")
# A descriptor as -y shows it: its number and its path; an unnamed file is shown "deleted".
DESCRIPTOR = re.compile(r"^(\d+)<(.*?)>(?:\(deleted\))?$")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def joined(lines):
    """The calls one a line: a call that another thread's call interrupted in the trace is joined
    with its rest."""
    started = {}
    for line in lines:
        line = line.rstrip("\n")
        unfinished = UNFINISHED.match(line)
        if unfinished:
            started[unfinished.group(1)] = unfinished.group(1) + " " + unfinished.group(2)
            continue
        resumed = RESUMED.match(line)
        if resumed and resumed.group(1) in started:
            yield started.pop(resumed.group(1)) + resumed.group(2)
            continue
        yield line


def main():
    trace, work, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    watched = {os.path.normpath(os.path.join(work, f)) for f in files}
    flushed_paths = set()  # paths of files flushed, as the descriptors named them
    flushed_descriptors = set()  # (pid, fd) of files flushed under no name (unnamed files)
    waiting_folders = {}  # a folder whose flush is due -> the files put in place in it
    put = {f: 0 for f in watched}
    faults = []

    def absolute(path):
        return os.path.normpath(os.path.join(work, path))

    def placed(target, source_flushed, how):
        if target not in watched:
            return
        put[target] += 1
        if not source_flushed:
            faults.append(f"{target}: {how} took a file not flushed to the disk first")
        waiting_folders.setdefault(os.path.dirname(target), []).append(target)

    with open(trace, encoding="utf-8", errors="replace") as lines:
        for line in joined(lines):
            match = CALL.match(line)
            if not match or int(match.group(4)) < 0:
                continue
            pid, call, arguments = match.group(1), match.group(2), match.group(3)
            if call == "umask":
                faults.append(f"the program changed its umask: {line.strip()}")
            elif call in ("fsync", "fdatasync"):
                descriptor = DESCRIPTOR.match(arguments)
                if not descriptor:
                    continue
                path = descriptor.group(2)
                flushed_paths.add(os.path.normpath(path))
                flushed_descriptors.add((pid, descriptor.group(1)))
                if call == "fsync" and path in waiting_folders:
                    del waiting_folders[path]
            elif call in ("rename", "renameat", "renameat2"):
                names = QUOTED.findall(arguments)
                if len(names) == 2:
                    source, target = absolute(names[0]), absolute(names[1])
                    placed(target, source in flushed_paths, "the rename from " + source)
                    if source in flushed_paths:
                        flushed_paths.add(target)
            elif call == "linkat":
                names = QUOTED.findall(arguments)
                if len(names) == 2:
                    source, target = names[0], absolute(names[1])
                    unnamed = re.match(r"^/proc/self/fd/(\d+)$", source)
                    flushed = (pid, unnamed.group(1)) in flushed_descriptors if unnamed else (
                        absolute(source) in flushed_paths)
                    placed(target, flushed, "the link from " + source)
                    if flushed:
                        flushed_paths.add(target)
    for target, count in sorted(put.items()):
        if count == 0:
            faults.append(f"{target}: never put in place by a rename")
    for folder, targets in sorted(waiting_folders.items()):
        for target in targets:
            faults.append(f"{target}: its folder {folder} was not flushed to the disk after the "
                          "rename")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Compares two folders of 32-bit float WAV files made by reference-renders.sh:
prints the largest sample difference of each pair in dBFS and fails when any
exceeds the limit (default -120 dBFS) or a file is missing or of another length.
Usage: compare-renders.py <before folder> <after folder> [limit dBFS]"""

import math
import os
import struct
import sys


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(path + " is not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[5] != 32:
        raise ValueError(path + " is not a 32-bit float WAV file")
    return struct.unpack("<%df" % (len(samples) // 4), samples)


def main():
    before, after = sys.argv[1], sys.argv[2]
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else -120.0
    worst = -math.inf
    failed = False
    for name in sorted(os.listdir(before)):
        if not name.endswith(".wav"):
            continue
        a = read_float_wav(os.path.join(before, name))
        other = os.path.join(after, name)
        if not os.path.exists(other):
            print("%-24s missing in %s" % (name, after))
            failed = True
            continue
        b = read_float_wav(other)
        if len(a) != len(b):
            print("%-24s lengths differ: %d and %d samples" % (name, len(a), len(b)))
            failed = True
            continue
        diff = max((abs(x - y) for x, y in zip(a, b)), default=0.0)
        db = 20.0 * math.log10(diff) if diff > 0 else -math.inf
        worst = max(worst, db)
        status = "identical" if diff == 0 else "%.1f dBFS" % db
        if db > limit:
            status += "  ABOVE %.0f dBFS" % limit
            failed = True
        print("%-24s %s" % (name, status))
    print("largest difference: %s" % ("none (identical)" if worst == -math.inf else "%.1f dBFS" % worst))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

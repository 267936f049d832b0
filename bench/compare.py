#!/usr/bin/env python3
"""Compares a benchmark run with the committed baseline: the real-time factor
(xRT, audio seconds per CPU second) of every scenario, flagging changes above
5 %, and the audio hash, flagging any change of sound. It reports; it never
fails a build (exit status 0 unless a file cannot be read).

Usage: compare.py <baseline.json> <result.json> [threshold percent]"""

import json
import sys


def scenarios(path):
    """name -> (xRT, hash) from Google Benchmark JSON output: the best (highest)
    xRT of the repetitions, which interference from other programs can only
    lower; the median aggregate when only aggregates were kept."""
    with open(path) as f:
        data = json.load(f)
    best, medians = {}, {}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        label = b.get("label", "")
        digest = label.split()[-1] if label.startswith("hash") else None
        xrt = b.get("xRT")
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = (xrt, digest)
        elif name not in best or (xrt or 0.0) > (best[name][0] or 0.0):
            best[name] = (xrt, digest)
    result = dict(medians)
    result.update(best)
    return result, data.get("context", {})


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    threshold = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    base, base_context = scenarios(sys.argv[1])
    new, new_context = scenarios(sys.argv[2])

    print("baseline: %s, %s CPUs; this run: %s, %s CPUs" % (
        base_context.get("date", "?"), base_context.get("num_cpus", "?"),
        new_context.get("date", "?"), new_context.get("num_cpus", "?")))
    print("%-44s %12s %12s %8s  %s" % ("scenario", "baseline xRT", "xRT", "change", "notes"))

    flagged = 0
    for name in sorted(set(base) | set(new)):
        if name not in base or name not in new:
            print("%-44s %s" % (name, "only in the baseline" if name in base else "new (not in the baseline)"))
            continue
        (bx, bh), (nx, nh) = base[name], new[name]
        notes = []
        change = ""
        if bx and nx:
            percent = 100.0 * (nx - bx) / bx
            change = "%+.1f%%" % percent
            if abs(percent) > threshold:
                notes.append("FASTER" if percent > 0 else "SLOWER")
        if bh and nh and bh != nh:
            notes.append("AUDIO CHANGED (hash %s, was %s)" % (nh, bh))
        flagged += bool(notes)
        print("%-44s %12.1f %12.1f %8s  %s" % (name, bx or 0.0, nx or 0.0, change, " ".join(notes)))

    print("%d scenario(s) flagged (changes above %.0f %% or changed audio)." % (flagged, threshold))
    return 0


if __name__ == "__main__":
    sys.exit(main())

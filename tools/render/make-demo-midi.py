#!/usr/bin/env python3
"""Writes resources/demo/factory-demo.mid: the phrase the install script renders
to let the user hear the plug-in. A type-1 Standard MIDI File at 120 BPM that
plays the same short phrase (an arpeggio, then a held chord) on programs 0 to 7
of the current bank, selecting each with a program change. Run it again only to
change the demo; the committed file is what it writes."""

import os
import struct

TICKS = 480          # per quarter note
PROGRAMS = range(8)
BAR = 4 * TICKS


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def track(events):
    """events: (absolute tick, bytes); returns an MTrk chunk."""
    data = b""
    now = 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        data += var_len(tick - now) + message
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def main():
    tempo = [(0, b"\xff\x51\x03" + (500000).to_bytes(3, "big")),
             (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    notes = []
    order = 0  # keeps note-offs ahead of note-ons at the same tick
    for i, program in enumerate(PROGRAMS):
        start = i * 2 * BAR
        notes.append((start, 0, bytes([0xC0, program])))
        for step, key in enumerate([48, 55, 60, 64, 67, 72, 67, 64]):
            on = start + step * TICKS // 2
            notes.append((on, 1, bytes([0x90, key, 100])))
            notes.append((on + TICKS // 2 - 10, 0, bytes([0x80, key, 0])))
        for key in (48, 60, 64, 67):
            notes.append((start + BAR, 1, bytes([0x90, key, 90])))
            notes.append((start + 2 * BAR - TICKS // 2, 0, bytes([0x80, key, 0])))
    notes.sort(key=lambda e: (e[0], e[1]))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 2, TICKS)
    midi = header + track(tempo) + track([(t, m) for t, _, m in notes])
    path = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "demo", "factory-demo.mid")
    with open(path, "wb") as f:
        f.write(midi)


if __name__ == "__main__":
    main()

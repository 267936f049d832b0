#!/usr/bin/env python3
# Writes the seed corpus of fuzz_midi_file_reader: Standard MIDI Files with
# tempo changes, time signatures, running status, SMPTE time, a note left on,
# and broken ones (resources/demo seeds it further). Run from the repository root:
#     python3 tests/fuzz/make_midi_seeds.py
import struct
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from seed_records import write


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    body = b"".join(vlq(delta) + data for delta, data in events) + b"\0\xff\x2f\0"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(kind, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, kind, len(tracks), division) + b"".join(tracks)


def tempo(bpm):
    return b"\xff\x51\x03" + struct.pack(">I", round(60e6 / bpm))[1:]


melody = [(0, tempo(100)), (0, b"\xff\x58\x04\x03\x02\x18\x08"), (0, b"\xb0\x00\x02"), (0, b"\xc0\x05"),
          (0, b"\x90\x3c\x64"), (240, b"\x3e\x50"), (240, b"\x80\x3c\x00"), (0, b"\x90\x3e\x00"),
          (480, tempo(140)), (0, b"\xe0\x00\x50"), (120, b"\x91\x40\x7f"), (480, b"\x81\x40\x40")]
midi_dir = "tests/fuzz/corpus/fuzz_midi_file_reader"
write(midi_dir, "type0-tempo-changes.mid", smf(0, 480, [track(melody)]))
write(midi_dir, "type1-two-tracks.mid", smf(1, 96, [track([(0, tempo(90))]), track(melody[4:])]))
write(midi_dir, "smpte-time.mid", smf(0, 0xE728, [track(melody)]))  # 25 frames of 40 ticks
write(midi_dir, "note-left-on.mid", smf(0, 480, [track([(0, b"\x90\x30\x40"), (960, b"\x90\x30\x40"), (10, b"\x80\x30\x00")])]))
write(midi_dir, "sysex-and-meta.mid", smf(0, 480, [track([(0, b"\xf0\x03\x7e\x7f\xf7"), (0, b"\xff\x03\x04name"),
                                                           (0, b"\x99\x24\x64"), (1, b"\x89\x24\x00")])]))
write(midi_dir, "track-cut-short.mid", smf(1, 480, [track(melody)])[:40])
write(midi_dir, "zero-division.mid", smf(0, 0, [track(melody)]))

#!/usr/bin/env python3
# Writes the seed corpora of fuzz_bank_reader and fuzz_state_reader: valid bank
# and state blocks, and broken ones. Run from the repository root:
#     python3 tests/fuzz/make_library_seeds.py
import os
import struct

PARAMS = [  # id, maximum, default (the parameter table)
    ("volume", 127, 64), ("vol1", 127, 64), ("waveform1", 2, 1), ("pw1", 127, 0), ("range1", 4, 2),
    ("vol2", 127, 64), ("waveform2", 2, 1), ("fine2", 127, 0), ("range2", 4, 2), ("masterpitch", 127, 64),
    ("noise", 127, 0), ("attack1", 127, 1), ("sustain1", 127, 72), ("decay1", 127, 44), ("attack2", 127, 1),
    ("decay2", 127, 80), ("delay2", 127, 1), ("filtermod", 127, 64), ("filterfreq", 127, 44), ("filterrez", 127, 5),
    ("filtertype", 2, 0), ("lforate", 127, 25), ("lfowave", 5, 0), ("lfopitch", 127, 0), ("lfofilter", 127, 64),
    ("glide", 127, 0), ("glideauto", 1, 0), ("maxvoices", 16, 2), ("voltype", 127, 0), ("pitchbend", 127, 24),
    ("prsneq", 1, 0), ("velocity", 9, 9), ("filtervelo", 9, 9), ("filtersmooth", 1, 0), ("quality", 2, 0),
    ("filterkt", 1, 0), ("synclfo", 1, 0), ("boost", 127, 0),
]
NAMES = ["Volume", "Osc1 Level", "Waveform1", "PW1", "Range1", "Osc2 Level", "Waveform2", "Tune Fine2", "Range2",
         "Master Pitch", "Noise Lvl", "Attack1", "Sustain1", "Decay1", "Attack2", "Decay2", "Delay2", "2ToFilter",
         "Frequency", "Resonance", "Type Filter", "LFO Rate", "LFO Wave", "LFO Pitch", "LFO Filter", "Glide Amt",
         "Glide Auto", "Max Voices", "Weird Echo", "PB Range", "Presence", "Velocity", "Filter Velocity",
         "Filter Smooth", "Filter Quality", "FilterKeyTrack", "LfoBmpSync", "Boost Spkr"]

RECORD = 6696


def field(text, size):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return data[:size].ljust(size, b"\0")


def entry(pid, midi, value=0.0):
    return field(pid, 16) + struct.pack("<if", midi, value)


def record(slot, name="Init Program", values=None, entries=None, tag=b"kVrn"):
    out = tag + bytes([0, 1, 3, 0]) + field(name, 128) + field("Init Program %d" % slot, 128)
    out += field("Instrument|Synth", 32)
    if entries is None:
        entries = [entry(pid, (values or {}).get(pid, d), d / m) for pid, m, d in PARAMS]
    out += b"".join(entries).ljust(256 * 24, b"\0")
    out += b"\0" * 256
    assert len(out) == RECORD
    return out


def odd_record():
    entries = [entry("volume", 10), entry("volume", 100), entry("glide", 200), entry("filterfreq", -1),
               entry("maxvoices", -2147483648), entry(b"waveform1XXXXXXX", 2), entry("Volume", 5), entry("", 7),
               entry("boost", 2147483647)]
    rec = bytearray(record(0, entries=entries))
    rec[8:8 + 128] = (b"\xff\xc3(\xe2\x82" + b"n" * 128)[:128]  # malformed, no terminator
    return bytes(rec)


def state(children, length=None):
    text = ('<?xml version="1.0" encoding="UTF-8"?> <PRESET>' + children + "</PRESET>").encode("utf-8")
    return b"VC2!" + struct.pack("<I", len(text) if length is None else length) + text + b"\0"


def full_state(bank, program, name, values):
    children = '<BANK NUMBERBNK="%d"/><PROGRAM NAME="%s" NUMBER="%d"/>' % (bank, name, program)
    for i, (pid, m, d) in enumerate(PARAMS):
        v = values.get(pid, d)
        children += '<PARAM NUM="%d" ID="%s" ValueMidi="%d" ValueFloat="%r">%s</PARAM>' % (i, pid, v, v / m, NAMES[i])
    return state(children)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


bank_dir = "tests/fuzz/corpus/fuzz_bank_reader"
init_bank = b"".join(record(i) for i in range(128))
write(bank_dir, "init-bank", init_bank)
odd = bytearray(b"".join(record(i, "Odd %d" % i, {"glide": i}) for i in range(128)))
odd[0:RECORD] = odd_record().replace(b"kVrn", b"6Vrn", 1)
odd[5 * RECORD:6 * RECORD] = b"\0" * RECORD
write(bank_dir, "odd-6vrn-bank", bytes(odd))
write(bank_dir, "one-short-bank", init_bank[:-1])
write(bank_dir, "odd-record", odd_record())
write(bank_dir, "tag-only", b"kVrn\0\1\3\0Init")

state_dir = "tests/fuzz/corpus/fuzz_state_reader"
write(state_dir, "valid-state", full_state(0, 3, "Init Program", {}))
write(state_dir, "user-bank-state", full_state(7, 127, "Br\u00fccke &amp; &lt;Bass&gt;", {"glide": 90, "maxvoices": 16}))
write(state_dir, "glide-only", state('<PARAM ID="glide" ValueMidi="90"/>'))
write(state_dir, "out-of-range", state('<BANK NUMBERBNK="8"/><PROGRAM NAME="x" NUMBER="-1"/>'
                                       '<PARAM ID="volume" ValueMidi="99999999999"/><PARAM ID="pw1" ValueMidi="-7"/>'))
write(state_dir, "long-length", state('<PARAM ID="volume" ValueMidi="1"/>', 0x7fffffff))
write(state_dir, "wrong-magic", b"VC3!" + state("")[4:])
write(state_dir, "doctype", state('<!DOCTYPE PRESET [<!ENTITY a "&a;">]>' + "<PROGRAM NAME=\"&a;\"/>"))
write(state_dir, "bad-utf8", b"VC2!\x20\0\0\0<PRESET><PROGRAM NAME=\"\xff\xc3\"/></PRESET>\0")
write(state_dir, "unterminated-hex-reference", b"VC2!\x0d\0\0\0<PRESET>&#x41\0")

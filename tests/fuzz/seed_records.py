# What the seed writers share: the parameter table, the layout of a program
# record, and writing a seed file.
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
RECORD = 6696


def field(text, size):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return data[:size].ljust(size, b"\0")


def entry(pid, midi, value=0.0):
    return field(pid, 16) + struct.pack("<if", midi, value)


def default_entries(values=None):
    """An entry for every parameter: the MIDI value from values where given, else
    the default; the float value is always the default's."""
    return [entry(pid, (values or {}).get(pid, d), d / m) for pid, m, d in PARAMS]


def odd_entries():
    """Entries a reader must cope with: a repeated id, values out of range, an id
    filling its field with no terminator, an id in the wrong case, an empty id."""
    return [entry("volume", 10), entry("volume", 100), entry("glide", 200), entry("filterfreq", -1),
            entry("maxvoices", -2147483648), entry(b"waveform1XXXXXXX", 2), entry("Volume", 5), entry("", 7)]


def record(name, name_copy, entries, tag=b"kVrn"):
    out = tag + bytes([0, 1, 3, 0]) + field(name, 128) + field(name_copy, 128) + field("Instrument|Synth", 32)
    out += b"".join(entries).ljust(256 * 24, b"\0") + b"\0" * 256
    assert len(out) == RECORD
    return out


def with_malformed_name(rec):
    """The record with its name field filled by malformed UTF-8 and no terminator."""
    rec = bytearray(rec)
    rec[8:8 + 128] = (b"\xff\xc3(\xe2\x82" + b"n" * 128)[:128]
    return bytes(rec)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

#!/usr/bin/env python3
# Writes the seed corpora of fuzz_program_file and fuzz_fxp_import: program
# files and FXP programs, valid and broken. Run from the repository root:
#     python3 tests/fuzz/make_program_file_seeds.py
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


def record(name, entries=None, tag=b"kVrn"):
    if entries is None:
        entries = [entry(pid, d, d / m) for pid, m, d in PARAMS]
    out = tag + bytes([0, 1, 3, 0]) + field(name, 128) + field(name, 128) + field("Instrument|Synth", 32)
    out += b"".join(entries).ljust(256 * 24, b"\0") + b"\0" * 256
    assert len(out) == RECORD
    return out


def fxp(name, values, identifier=b"Tevo"):
    # Header fields other than the identifier are not read; they are filled as usual.
    header = b"CcnK" + struct.pack(">I", 228) + b"FxCk" + struct.pack(">I", 1) + identifier
    header += struct.pack(">II", 1, len(PARAMS)) + field(name, 28) + struct.pack(">I", 176)
    assert len(header) == 60 and header[16:20] == identifier
    out = header + field(name, 24) + b"".join(struct.pack("<f", v) for v in values)
    assert len(out) == 236
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


program_dir = "tests/fuzz/corpus/fuzz_program_file"
write(program_dir, "init", record("Init Program"))
odd = [entry("volume", 10), entry("volume", 100), entry("glide", 200), entry("filterfreq", -1),
       entry("maxvoices", -2147483648), entry(b"waveform1XXXXXXX", 2), entry("Volume", 5), entry("", 7)]
odd_record = bytearray(record("Odd", odd, tag=b"6Vrn"))
odd_record[8:8 + 128] = (b"\xff\xc3(\xe2\x82" + b"n" * 128)[:128]  # malformed, no terminator
write(program_dir, "odd-6vrn", bytes(odd_record))
write(program_dir, "one-long", record("Long") + b"\0")
write(program_dir, "tag-only", b"kVrn")

fxp_dir = "tests/fuzz/corpus/fuzz_fxp_import"
typical = [0.5] * len(PARAMS)
typical[15], typical[0] = 0.005, 1.0
write(fxp_dir, "typical", fxp("Twenty chars long!!!", typical))
wild = [float("nan"), float("inf"), float("-inf"), 1e30, -1e30, 2.0, -0.5, 1e-40] * 5
write(fxp_dir, "wild-values", fxp(b"ABCDEFGHIJKLMN\xc3\xa9XYZ\xff\xfeQQQ", wild[:len(PARAMS)]))
write(fxp_dir, "identifier-only", fxp("x", typical)[:20])
write(fxp_dir, "name-cut", fxp("Partial", typical)[:100])
write(fxp_dir, "wrong-identifier", fxp("Other", typical, b"Tevx"))
write(fxp_dir, "long", fxp("Long", typical) + b"\x7f" * 64)

#!/usr/bin/env python3
# Writes the seed corpora of fuzz_program_file and fuzz_fxp_import: program
# files and FXP programs, valid and broken. Run from the repository root:
#     python3 tests/fuzz/make_program_file_seeds.py
import struct
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from seed_records import PARAMS, default_entries, field, odd_entries, record, with_malformed_name, write


def program_record(name, entries=None, tag=b"kVrn"):
    return record(name, name, default_entries() if entries is None else entries, tag)


def fxp(name, values, identifier=b"Tevo"):
    # Header fields other than the identifier are not read; they are filled as usual.
    header = b"CcnK" + struct.pack(">I", 228) + b"FxCk" + struct.pack(">I", 1) + identifier
    header += struct.pack(">II", 1, len(PARAMS)) + field(name, 28) + struct.pack(">I", 176)
    assert len(header) == 60 and header[16:20] == identifier
    out = header + field(name, 24) + b"".join(struct.pack("<f", v) for v in values)
    assert len(out) == 236
    return out


program_dir = "tests/fuzz/corpus/fuzz_program_file"
write(program_dir, "init", program_record("Init Program"))
write(program_dir, "odd-6vrn", with_malformed_name(program_record("Odd", odd_entries(), tag=b"6Vrn")))
write(program_dir, "one-long", program_record("Long") + b"\0")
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

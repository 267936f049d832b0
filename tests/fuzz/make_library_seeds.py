#!/usr/bin/env python3
# Writes the seed corpora of fuzz_bank_reader and fuzz_state_reader: valid bank
# and state blocks, broken ones, states of programs from the shipped banks, and
# states carrying the tunings of fuzz_tuning_reader's seeds
# (the banks themselves seed the bank reader from resources/FactoryBanks). Run
# from the repository root:
#     python3 tests/fuzz/make_library_seeds.py
import os
import struct
import sys
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from seed_records import PARAMS, RECORD, default_entries, entry, odd_entries, record, with_malformed_name, write

NAMES = ["Volume", "Osc1 Level", "Waveform1", "PW1", "Range1", "Osc2 Level", "Waveform2", "Tune Fine2", "Range2",
         "Master Pitch", "Noise Lvl", "Attack1", "Sustain1", "Decay1", "Attack2", "Decay2", "Delay2", "2ToFilter",
         "Frequency", "Resonance", "Type Filter", "LFO Rate", "LFO Wave", "LFO Pitch", "LFO Filter", "Glide Amt",
         "Glide Auto", "Max Voices", "Weird Echo", "PB Range", "Presence", "Velocity", "Filter Velocity",
         "Filter Smooth", "Filter Quality", "FilterKeyTrack", "LfoBmpSync", "Boost Spkr"]


def bank_record(slot, name="Init Program", values=None, entries=None):
    return record(name, "Init Program %d" % slot, default_entries(values) if entries is None else entries)


def odd_record():
    return with_malformed_name(bank_record(0, entries=odd_entries() + [entry("boost", 2147483647)]))


def state(children, length=None):
    text = ('<?xml version="1.0" encoding="UTF-8"?> <PRESET>' + children + "</PRESET>").encode("utf-8")
    return b"VC2!" + struct.pack("<I", len(text) if length is None else length) + text + b"\0"


def full_state(bank, program, name, values, extra=""):
    children = '<BANK NUMBERBNK="%d"/><PROGRAM NAME=%s NUMBER="%d"/>' % (bank, quoteattr(name), program)
    for i, (pid, m, d) in enumerate(PARAMS):
        v = values.get(pid, d)
        children += '<PARAM NUM="%d" ID="%s" ValueMidi="%d" ValueFloat="%r">%s</PARAM>' % (i, pid, v, v / m, NAMES[i])
    return state(children + extra)


bank_dir = "tests/fuzz/corpus/fuzz_bank_reader"
init_bank = b"".join(bank_record(i) for i in range(128))
write(bank_dir, "init-bank", init_bank)
odd = bytearray(b"".join(bank_record(i, "Odd %d" % i, {"glide": i}) for i in range(128)))
odd[0:RECORD] = odd_record().replace(b"kVrn", b"6Vrn", 1)
odd[5 * RECORD:6 * RECORD] = b"\0" * RECORD
write(bank_dir, "odd-6vrn-bank", bytes(odd))
write(bank_dir, "one-short-bank", init_bank[:-1])
write(bank_dir, "odd-record", odd_record())
write(bank_dir, "tag-only", b"kVrn\0\1\3\0Init")

state_dir = "tests/fuzz/corpus/fuzz_state_reader"
write(state_dir, "valid-state", full_state(0, 3, "Init Program", {}))
write(state_dir, "user-bank-state", full_state(7, 127, "Br\u00fccke & <Bass>", {"glide": 90, "maxvoices": 16}))
write(state_dir, "glide-only", state('<PARAM ID="glide" ValueMidi="90"/>'))
write(state_dir, "out-of-range", state('<BANK NUMBERBNK="8"/><PROGRAM NAME="x" NUMBER="-1"/>'
                                       '<PARAM ID="volume" ValueMidi="99999999999"/><PARAM ID="pw1" ValueMidi="-7"/>'))
write(state_dir, "long-length", state('<PARAM ID="volume" ValueMidi="1"/>', 0x7fffffff))
write(state_dir, "wrong-magic", b"VC3!" + state("")[4:])
write(state_dir, "doctype", state('<!DOCTYPE PRESET [<!ENTITY a "&a;">]>' + "<PROGRAM NAME=\"&a;\"/>"))
write(state_dir, "bad-utf8", b"VC2!\x20\0\0\0<PRESET><PROGRAM NAME=\"\xff\xc3\"/></PRESET>\0")
write(state_dir, "unterminated-hex-reference", b"VC2!\x0d\0\0\0<PRESET>&#x41\0")


def shipped_programs(bank_file):
    """The slots, names and values of the programs a shipped bank file holds
    beyond its initial records."""
    with open(bank_file, "rb") as f:
        data = f.read()
    for slot in range(128):
        rec = data[slot * RECORD:(slot + 1) * RECORD]
        name = rec[8:136].split(b"\0")[0].decode("utf-8", "replace")
        if name == "Init Program":
            continue
        values = {}
        for i in range(256):
            raw = rec[296 + 24 * i:320 + 24 * i]
            pid = raw[:16].split(b"\0")[0].decode("ascii", "replace")
            if pid:
                values[pid] = struct.unpack("<i", raw[16:20])[0]
        yield slot, name, values


BANK_FILES = ["Korvane_Miscellanea", "Tonefold-Basses", "Tonefold-Leads", "Tonefold-Pads", "Tonefold-SoundFX",
              "Extra Tonefold-Extra_Sounds", "Korvane_Drum_Kit_And"]  # in bank number order
for bank, stem in enumerate(BANK_FILES):
    programs = list(shipped_programs(os.path.join("resources", "FactoryBanks", stem + ".KorvaneBank")))
    for slot, name, values in programs[:1] + programs[-1:]:
        write(state_dir, "shipped-bank%d-slot%d" % (bank, slot), full_state(bank, slot, name, values))


# States with a "TUNING" element: the tuning reader's seeds as the files a state
# carries (a seed holds a scale, then "====" and a mapping; one of them does not read).
tuning_dir = "tests/fuzz/corpus/fuzz_tuning_reader"
for seed in ["equal-12.scl", "ji-white-keys", "tritave-432", "huge-count-bad-ratio.scl"]:
    with open(os.path.join(tuning_dir, seed), encoding="utf-8") as f:
        scale, _, mapping = f.read().partition("\n====\n")
    tuning = "<TUNING SCL=%s KBM=%s/>" % (quoteattr(scale, {"\n": "&#10;"}), quoteattr(mapping, {"\n": "&#10;"}))
    write(state_dir, "tuning-" + seed.split(".")[0], full_state(0, 5, "Tuned", {}, tuning))

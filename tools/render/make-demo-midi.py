#!/usr/bin/env python3
"""Writes resources/demo/factory-demo.mid: the music the install script renders
to let the user hear the plug-in. A type-1 Standard MIDI File at 120 BPM that
walks through the factory banks, each part choosing its program with a bank
select (controller 0) and a program change, and playing a phrase that suits it:
a bass line, a lead melody, keys, pad chords, a drum pattern, effects and
plucked arpeggios. The programs are found by name in the bank descriptions
(resources/FactoryBanks/programs), so the demo follows them when they move. Run
it again only to change the demo; the committed file is what it writes."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DESCRIPTIONS = os.path.join(ROOT, "resources", "FactoryBanks", "programs")

TICKS = 480          # per quarter note
BAR = 4 * TICKS
EIGHTH = TICKS // 2
SIXTEENTH = TICKS // 4

# Bank numbers and description files, as in the bank table.
BANKS = {"Miscellanea": 0, "Basses": 1, "Leads": 2, "Pads": 3, "SoundFX": 4,
         "Extra Sounds": 5, "Drum Kit And More": 6}


def slot_of(bank, name):
    """The slot a program fills in its bank: its place among the description's programs."""
    with open(os.path.join(DESCRIPTIONS, bank + ".txt"), encoding="utf-8") as f:
        names = [line.strip()[1:-1] for line in f if line.strip().startswith("[")]
    return names.index(name)


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def track(events):
    """events: (absolute tick, order, bytes); returns an MTrk chunk."""
    data = b""
    now = 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - now) + message
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


class Song:
    def __init__(self):
        self.events = []

    def program(self, tick, bank, name):
        # Bank select, then the program change, ahead of any note at that tick.
        self.events.append((tick, 0, bytes([0xB0, 0x00, BANKS[bank]])))
        self.events.append((tick, 1, bytes([0xC0, slot_of(bank, name)])))

    def note(self, tick, key, length, velocity=100):
        self.events.append((tick, 3, bytes([0x90, key, velocity])))
        self.events.append((tick + length, 2, bytes([0x80, key, 0])))

    def chord(self, tick, keys, length, velocity=90):
        for key in keys:
            self.note(tick, key, length, velocity)


def keys_part(song, start):
    """Electric piano: two bars of syncopated seventh chords."""
    song.program(start, "Miscellanea", "Electric Piano")
    for bar, chord in enumerate([(60, 64, 67, 71), (57, 60, 64, 67)]):
        at = start + bar * BAR
        for offset, length, velocity in [(0, 3 * EIGHTH, 96), (3 * EIGHTH, EIGHTH, 70),
                                         (2 * TICKS + EIGHTH, 3 * EIGHTH, 88)]:
            song.chord(at + offset, chord, length - 10, velocity)
    return start + 2 * BAR + BAR // 2


def bass_part(song, start):
    """A squelching sixteenth-note bass line; the tied notes slide."""
    song.program(start, "Basses", "Acid Squelch")
    line = [36, 36, 48, 36, 39, 36, 46, 48, 36, 36, 43, 36, 41, 43, 46, 48]
    for bar in range(2):
        for step, key in enumerate(line):
            at = start + bar * BAR + step * SIXTEENTH
            tied = step in (6, 13)
            song.note(at, key, SIXTEENTH + (20 if tied else -30), 120 if step % 4 == 0 else 90)
    return start + 2 * BAR + BAR // 4


def lead_part(song, start):
    """Four bars of sawtooth lead melody; overlapping notes slide."""
    song.program(start, "Leads", "Classic Saw Lead")
    melody = [(72, 0, 2), (74, 2, 1), (75, 3, 1), (79, 4, 3), (77, 7, 1), (75, 8, 2), (74, 10, 2), (72, 12, 4),
              (79, 16, 3), (80, 19, 1), (79, 20, 2), (77, 22, 2), (75, 24, 2), (74, 26, 1), (72, 27, 5)]
    for key, at, length in melody:
        slide = key in (80, 77) and at >= 16  # held into the next note: the lead glides
        song.note(start + at * EIGHTH, key, length * EIGHTH + (40 if slide else -20), 100)
    return start + 4 * BAR + BAR // 2


def pad_part(song, start):
    """Pad chords that fade in, one per bar."""
    song.program(start, "Pads", "Warm Analog Pad")
    for bar, chord in enumerate([(60, 64, 67, 71), (57, 60, 64, 69), (53, 57, 60, 64), (55, 59, 62, 67)]):
        song.chord(start + bar * BAR, chord, BAR - 20, 80)
    return start + 4 * BAR + BAR


def drum_part(song, start):
    """Two bars of kick, snare and hats, each hit choosing its drum."""
    pattern = []  # (sixteenth, drum, velocity)
    for step in range(16):
        if step in (0, 7, 10):
            pattern.append((step, "Deep Kick", 120))
        elif step in (4, 12):
            pattern.append((step, "Noise Snare", 115))
        elif step % 2 == 0:
            pattern.append((step, "Closed Hat", 100 if step % 4 == 2 else 70))
    pattern.append((15, "Open Hat", 80))
    for bar in range(2):
        for step, drum, velocity in pattern:
            at = start + bar * BAR + step * SIXTEENTH
            song.program(at, "Drum Kit And More", drum)
            song.note(at, 48, SIXTEENTH - 10, velocity)
    return start + 2 * BAR + BAR // 2


def effect_part(song, start):
    """Laser zaps, then a bomb falling."""
    song.program(start, "SoundFX", "Laser Zap")
    for i, key in enumerate([72, 67, 72, 79]):
        song.note(start + i * TICKS, key, EIGHTH, 110)
    bomb = start + BAR
    song.program(bomb, "SoundFX", "Falling Bomb")
    song.note(bomb, 60, 2 * BAR - TICKS, 100)
    return bomb + 2 * BAR + BAR // 2


def pluck_part(song, start):
    """Kalimba arpeggios."""
    song.program(start, "Extra Sounds", "Kalimba")
    arpeggio = [48, 55, 60, 64, 67, 64, 60, 55]
    for bar, shift in enumerate([0, -3]):
        for step, key in enumerate(arpeggio):
            song.note(start + bar * BAR + step * EIGHTH, key + shift, EIGHTH, 110 if step % 4 == 0 else 75)
    return start + 2 * BAR + BAR // 2


def main():
    song = Song()
    at = 0
    # The monophonic bass and lead come first: a program change leaves the
    # voices of a polyphonic program releasing, and a monophonic program would
    # take such a voice over at its level.
    for part in (bass_part, lead_part, keys_part, pad_part, drum_part, effect_part, pluck_part):
        at = part(song, at)

    tempo = [(0, 0, b"\xff\x51\x03" + (500000).to_bytes(3, "big")),
             (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 2, TICKS)
    midi = header + track(tempo) + track(song.events)
    path = os.path.join(ROOT, "resources", "demo", "factory-demo.mid")
    with open(path, "wb") as f:
        f.write(midi)


if __name__ == "__main__":
    main()

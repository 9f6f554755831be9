#!/usr/bin/env python3
"""Composes the day music of the map `pellet` and renders it to assets/music/pellet.ogg.

Run from the repository root: python3 tools/make_music.py
Needs (only to re-make the file; the result is committed): fluidsynth, fluid-soundfont-gm, sox, vorbis-tools.

The piece: C major, 96 beats a minute, 32 bars of 4/4 (80 s) in the form A A' B A, which ends on the
dominant so the loop falls back into bar 1. Flute melody over a nylon-guitar arpeggio, a soft string pad and
a plucked bass; a glockenspiel doubles the last A. The reverb tail of the last bar is folded onto the start so
the loop has no seam, and the whole is kept well below the interface sounds (peak -9 dBFS).
"""
import os
import struct
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
BPM = 96
TPB = 480   # MIDI ticks per beat

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C5' -> 72, 'F#4' -> 66; 'r' is a rest."""
    if name == "r":
        return None
    pitch = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        pitch -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


# Chords: root position voicings as note names (root, third, fifth)
CHORDS = {"C": ("C", "E", "G"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"), "G": ("G", "B", "D"),
          "Dm": ("D", "F", "A"), "Em": ("E", "G", "B")}

A_CHORDS = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
B_CHORDS = ["F", "G", "Em", "Am", "F", "G", "Dm", "G"]

# Melodies: (note, beats), each phrase 8 bars of 4 beats
MELODY_A = [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5),
            ("A5", 2), ("E5", 1), ("C5", 1),
            ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1),
            ("G5", 3), ("r", 1),
            ("E5", 1), ("G5", 1), ("C6", 1), ("D6", 1),
            ("E6", 1.5), ("D6", 0.5), ("C6", 1), ("A5", 1),
            ("F5", 1), ("A5", 1), ("D6", 1), ("C6", 0.5), ("A5", 0.5),
            ("B5", 2), ("G5", 1), ("r", 1)]
MELODY_A2 = MELODY_A[:-3] + [("C6", 3), ("r", 1)]
MELODY_B = [("A5", 1.5), ("G5", 0.5), ("F5", 1), ("A5", 1),
            ("B5", 1.5), ("A5", 0.5), ("G5", 1), ("D5", 1),
            ("E5", 1), ("G5", 1), ("B5", 1), ("G5", 1),
            ("C6", 2), ("A5", 2),
            ("A5", 1), ("C6", 1), ("F6", 1), ("E6", 0.5), ("D6", 0.5),
            ("D6", 2), ("B5", 1), ("G5", 1),
            ("F5", 1), ("E5", 1), ("D5", 1), ("F5", 1),
            ("G5", 2), ("r", 2)]

FORM = [(A_CHORDS, MELODY_A, False), (A_CHORDS, MELODY_A2, False), (B_CHORDS, MELODY_B, False),
        (A_CHORDS, MELODY_A, True)]

# channel: (GM program, volume)
FLUTE, GUITAR, PAD, BASS, GLOCK = 0, 1, 2, 3, 4
PROGRAMS = {FLUTE: (73, 92), GUITAR: (24, 100), PAD: (48, 52), BASS: (32, 90), GLOCK: (9, 46)}


def compose():
    events = []   # (beat, channel, pitch, beats, velocity)
    beat = 0.0
    for chords, melody, glock in FORM:
        t = beat
        for name, beats in melody:
            p = midi(name)
            if p is not None:
                events.append((t, FLUTE, p, beats * 0.95, 84))
                if glock:
                    events.append((t, GLOCK, p + 12, min(beats, 1.0), 70))
            t += beats
        for bar, chord in enumerate(chords):
            b0 = beat + bar * 4
            root, third, fifth = CHORDS[chord]
            r3, f3, r4, t4, f4 = midi(root + "3"), midi(fifth + "3"), midi(root + "4"), midi(third + "4"), midi(fifth + "4")
            if f3 < r3:
                f3 += 12
            if t4 < r4:
                t4 += 12
            if f4 < t4:
                f4 += 12
            pattern = [r3, f3, r4, t4, f4, t4, r4, f3]
            for k, p in enumerate(pattern):
                events.append((b0 + k * 0.5, GUITAR, p, 0.9, 62 + (10 if k == 0 else 0)))
            for p in (r4, t4, f4):
                events.append((b0, PAD, p, 3.9, 50))
            events.append((b0, BASS, r3 - 12, 1.8, 88))
            events.append((b0 + 2, BASS, f3 - 12, 1.8, 76))
        beat += 32
    return events, beat


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def write_midi(events, path):
    msgs = []   # (tick, order, bytes)
    msgs.append((0, 0, b"\xff\x51\x03" + struct.pack(">I", 60000000 // BPM)[1:]))
    for ch, (prog, vol) in PROGRAMS.items():
        msgs.append((0, 1, bytes([0xC0 | ch, prog])))
        msgs.append((0, 1, bytes([0xB0 | ch, 7, vol])))
        msgs.append((0, 1, bytes([0xB0 | ch, 91, 50])))   # reverb send
    for beat, ch, pitch, beats, vel in events:
        on = int(round(beat * TPB))
        off = int(round((beat + beats) * TPB))
        msgs.append((on, 3, bytes([0x90 | ch, pitch, vel])))
        msgs.append((off, 2, bytes([0x80 | ch, pitch, 0])))
    msgs.sort(key=lambda m: (m[0], m[1]))
    track = b""
    last = 0
    for tick, _, data in msgs:
        track += vlq(tick - last) + data
        last = tick
    track += vlq(0) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPB))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def run(*args):
    subprocess.run(args, check=True)


def main():
    events, beats = compose()
    length = beats * 60.0 / BPM
    out = os.path.join(ROOT, "assets", "music", "pellet.ogg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw = os.path.join(tmp, "pellet.mid"), os.path.join(tmp, "raw.wav")
        write_midi(events, mid)
        run("fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", raw, SOUNDFONT, mid)
        body, tail, tailpad, loop = (os.path.join(tmp, n) for n in ("body.wav", "tail.wav", "tailpad.wav", "loop.wav"))
        # one loop of exactly `length` seconds; what rings past the end is mixed into the start
        run("sox", "-V1", "-R", "-D", raw, "-c", "1", body, "trim", "0", "%.3f" % length)
        run("sox", "-V1", "-R", "-D", raw, "-c", "1", tail, "trim", "%.3f" % length)
        run("sox", "-V1", "-R", "-D", tail, tailpad, "pad", "0", "%.3f" % 1.0)
        run("sox", "-V1", "-R", "-D", "-m", "-v", "1", body, "-v", "1", tailpad, "-b", "16", loop, "trim", "0", "%.3f" % length,
            "gain", "-n", "-9")
        run("oggenc", "-Q", "-q", "2", "-s", "1", "-o", out, loop)
    print("%s: %.1f s" % (out, length))


if __name__ == "__main__":
    main()

"""The three music tracks, written as notes.

All three are in D hijaz (D Eb F# G A Bb C, with C# as a leading tone now and then), with a
plucked oud-like line, a breathy ney-like flute, frame drum and darbuka patterns on the GM
percussion channel and a low drone. Each piece is one loop of a whole number of bars; the
renderer plays it three times and keeps the middle pass, so the loop's start already carries
the reverb tail of its own end.
"""
import random

import midi

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# GM programs (0-based) and percussion keys.
NYLON, STEEL, HARP, STRINGS, SLOW_STRINGS = 24, 25, 46, 48, 49
FLUTE, PAN_FLUTE, SHAKUHACHI, SHANAI, BANJO, HORN, WARM_PAD, BASS = 73, 75, 77, 111, 105, 60, 89, 32
DOUM, DOUM_SOFT, TEK, TEK2, KA, RIQ, CLAP, BELL, SHAKER = 41, 45, 60, 62, 63, 54, 39, 53, 70


def pitch(name):
    """'Eb4' -> 63, 'F#3' -> 54 (C4 = 60)."""
    letter, rest = name[0], name[1:]
    acc = 0
    while rest and rest[0] in "b#":
        acc += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NAMES[letter] + acc


def play(track, start, line, velocity, rng, legato=0.95, accent_first=True, shift=0):
    """Plays 'A4:2 Bb4:1 r:1 ...' from beat `start`, `shift` semitones up; returns the beat
    after the line."""
    beat = start
    for i, tok in enumerate(line.split()):
        name, dur = tok.split(":")
        dur = float(dur)
        if name != "r":
            v = velocity + rng.randint(-6, 6) + (6 if accent_first and i == 0 else 0)
            for n in name.split("+"):
                track.note(beat, dur * legato, pitch(n) + shift, v)
        beat += dur
    return beat


CHORDS = {
    "D": ("D2", "A2", ["D3", "A3", "D4", "F#4"]),
    "Cm": ("C2", "G2", ["C3", "G3", "C4", "Eb4"]),
    "Gm": ("G1", "D2", ["G2", "D3", "G3", "Bb3"]),
    "Eb": ("Eb2", "Bb2", ["Eb3", "Bb3", "Eb4", "G4"]),
}


def oud_bar(track, beat, chord, velocity, rng, busy=False):
    """The plucked ostinato: root, fifth, octave, and a turn around the hijaz second."""
    root, fifth, tones = CHORDS[chord]
    r3, f3, r4, t4 = tones
    if busy:
        figure = [r3, r4, f3, r4, t4, r4, f3, r4]
        for i, n in enumerate(figure):
            track.note(beat + i * 0.5, 0.45, pitch(n), velocity + (10 if i % 4 == 0 else 0)
                       + rng.randint(-5, 5))
    else:
        figure = [(r3, 1.0), (f3, 0.5), (r4, 0.5), (t4, 0.5), (r4, 0.5), (f3, 1.0)]
        b = beat
        for i, (n, d) in enumerate(figure):
            track.note(b, d * 1.4, pitch(n), velocity + (8 if i == 0 else 0) + rng.randint(-5, 5))
            b += d


def harp_bar(track, beat, chord, velocity, rng):
    _, _, tones = CHORDS[chord]
    up = tones + [tones[1][:-1] + str(int(tones[1][-1]) + 1), tones[2][:-1] + str(int(tones[2][-1]) + 1)]
    for i, n in enumerate(up[:6] + up[4:2:-1]):
        track.note(beat + i * 0.5, 1.5, pitch(n) + 12, velocity - i * 2 + rng.randint(-4, 4))


def drone(track, beat, chord, bars, velocity):
    root, fifth, _ = CHORDS[chord]
    for n in (root, fifth):
        track.note(beat, bars * 4 - 0.05, pitch(n) + 12, velocity)


def drone_runs(track, start, chords, velocity):
    """One held drone for each run of bars on the same chord."""
    bar = 0
    while bar < len(chords):
        end = bar
        while end + 1 < len(chords) and chords[end + 1] == chords[bar]:
            end += 1
        drone(track, start + bar * 4, chords[bar], end - bar + 1, velocity)
        bar = end + 1


def drums(track, beat, pattern, velocity, rng):
    """`pattern`: 8 or 16 steps per bar; D doum, d soft doum, T tek, t soft tek, k ka, . rest."""
    steps = len(pattern)
    step = 4.0 / steps
    keys = {"D": (DOUM, 1.0), "d": (DOUM, 0.7), "T": (TEK, 0.9), "t": (TEK2, 0.6),
            "k": (KA, 0.55), "O": (DOUM_SOFT, 0.8)}
    for i, ch in enumerate(pattern):
        if ch in keys:
            key, scale = keys[ch]
            track.note(beat + i * step, step, key, velocity * scale + rng.randint(-6, 6))


# ---------------------------------------------------------------- main theme: calm, 75 bpm
MAIN_TEMPO = 800000  # 75 bpm
MAIN_BARS = 24

MAIN_CHORDS = ("D D Cm D " "D D Cm D Gm Eb D D " "Gm Cm Cm D Gm Eb D D " "D Cm Eb D").split()

MAIN_A = ("A4:2 Bb4:1 A4:1 G4:1 F#4:1 Eb4:1 F#4:1 G4:3 A4:1 F#4:3 r:1 "
          "D5:2 C5:1 Bb4:1 A4:1 Bb4:0.5 A4:0.5 G4:2 F#4:1 G4:1 Eb4:1 F#4:1 D4:4")
MAIN_B = ("D5:1.5 Eb5:0.5 D5:1 C5:1 Bb4:1 C5:1 A4:2 G4:1 A4:0.5 Bb4:0.5 C5:1 Bb4:1 A4:4 "
          "Bb4:1 A4:1 G4:1 F#4:1 G4:1.5 F#4:0.5 Eb4:2 F#4:1 Eb4:0.5 F#4:0.5 G4:1 F#4:1 D4:4")
MAIN_HARP_B = "r:16 A5:1 G5:1 F#5:1 Eb5:1 D5:4 r:8"
MAIN_OUTRO = "A4:1.5 G4:0.5 F#4:2 G4:1 F#4:1 Eb4:2 r:4 r:4"


def main_theme(o, rng):
    ney = midi.Track("ney", 0, SHAKUHACHI, volume=96, pan=58, reverb=70)
    oud = midi.Track("oud", 1, NYLON, volume=92, pan=72, reverb=45)
    harp = midi.Track("harp", 2, HARP, volume=70, pan=40, reverb=70)
    pad = midi.Track("drone", 3, SLOW_STRINGS, volume=58, pan=64, reverb=80)
    perc = midi.Track("frame drum", 9, None, volume=80, pan=64, reverb=40)
    for bar, chord in enumerate(MAIN_CHORDS):
        b = o + bar * 4
        oud_bar(oud, b, chord, 70, rng)
        if 4 <= bar < 20:
            drums(perc, b, "O..tO.t." if bar < 12 else "O.ktO.tk", 58, rng)
        elif bar in (0, 20):
            drums(perc, b, "O.......", 50, rng)
        if 12 <= bar < 20 and bar % 2 == 1:
            harp_bar(harp, b, chord, 52, rng)
        if bar >= 20:
            harp_bar(harp, b, chord, 46, rng)
    drone_runs(pad, o, MAIN_CHORDS, 55)
    play(ney, o + 16, MAIN_A, 84, rng)
    play(ney, o + 48, MAIN_B, 88, rng)
    play(harp, o + 48, MAIN_HARP_B, 50, rng)
    play(ney, o + 80, MAIN_OUTRO, 70, rng)
    return [ney, oud, harp, pad, perc]


# ---------------------------------------------------------- festival: lively, 120 bpm
FEST_TEMPO = 500000  # 120 bpm
FEST_BARS = 24
FEST_CHORDS = ("D D Gm D " "D D Gm D " "D Gm Cm D " "D D Gm D " "D Gm Cm D " "D Cm Eb D").split()
FEST_A = ("D5:0.5 C5:0.5 Bb4:0.5 A4:0.5 Bb4:0.5 A4:0.5 G4:0.5 A4:0.5 "
          "F#4:0.5 G4:0.5 A4:1 A4:0.5 Bb4:0.5 A4:1 "
          "G4:0.5 A4:0.5 Bb4:0.5 C5:0.5 Bb4:0.5 A4:0.5 G4:0.5 F#4:0.5 "
          "Eb4:0.5 F#4:0.5 G4:0.5 F#4:0.5 Eb4:1 D4:1")
FEST_B = ("A4:0.5 D5:0.5 D5:0.5 Eb5:0.5 D5:1 C5:1 "
          "Bb4:0.5 C5:0.5 D5:0.5 C5:0.5 Bb4:1 A4:1 "
          "G4:0.5 Bb4:0.5 A4:0.5 G4:0.5 F#4:0.5 G4:0.5 A4:0.5 Bb4:0.5 "
          "A4:2 r:1 A4:0.5 C#5:0.5")
MAQSUM = "D.T.TD.T" "D.T.TD.T"
MAQSUM_FILL = "DkTkTDkT" "DkTkTkTk"
SAIDI = "D.T.DD.T" "D.T.DDTT"


def festival_theme(o, rng):
    shanai = midi.Track("mizmar", 0, SHANAI, volume=84, pan=60, reverb=45)
    flute = midi.Track("ney", 1, FLUTE, volume=90, pan=70, reverb=55)
    oud = midi.Track("oud", 2, NYLON, volume=96, pan=44, reverb=35)
    banjo = midi.Track("qanun", 3, BANJO, volume=66, pan=84, reverb=40)
    bass = midi.Track("bass", 4, BASS, volume=88, pan=64, reverb=20)
    pad = midi.Track("drone", 5, STRINGS, volume=50, pan=64, reverb=70)
    perc = midi.Track("darbuka", 9, None, volume=100, pan=64, reverb=30)
    for bar, chord in enumerate(FEST_CHORDS):
        b = o + bar * 4
        oud_bar(oud, b, chord, 76, rng, busy=True)
        root = CHORDS[chord][0]
        for beat, d in ((0, 1.4), (1.5, 0.4), (2, 1.4), (3.5, 0.4)):
            bass.note(b + beat, d, pitch(root) + 12, 92 if beat in (0, 2) else 70)
        if bar >= 4 and bar % 2 == 1:
            for i, n in enumerate(CHORDS[chord][2]):
                banjo.note(b + 2 + i * 0.25, 0.3, pitch(n) + 12, 60 + i * 4)
        pat = SAIDI if bar >= 20 else (MAQSUM_FILL if bar % 4 == 3 else MAQSUM)
        for half in range(2):
            drums(perc, b + 2 * half, pat[half * 8:(half + 1) * 8].ljust(8, "."), 88, rng)
        for i in range(8):  # riq jingles on every eighth, stronger on the beat
            perc.note(b + i * 0.5, 0.25, RIQ, (66 if i % 2 == 0 else 46) + rng.randint(-6, 6))
        if 12 <= bar < 20:
            perc.note(b + 1, 0.5, CLAP, 70 + rng.randint(-5, 5))
            perc.note(b + 3, 0.5, CLAP, 74 + rng.randint(-5, 5))
        if bar % 8 == 7:
            perc.note(b + 3.5, 0.5, BELL, 70)
    drone_runs(pad, o, FEST_CHORDS, 48)
    play(shanai, o + 16, FEST_A, 90, rng, legato=0.9)
    play(shanai, o + 32, FEST_B, 92, rng, legato=0.9)
    play(flute, o + 48, FEST_A, 88, rng, legato=0.85)
    play(shanai, o + 64, FEST_B, 96, rng, legato=0.9)
    play(flute, o + 64, FEST_B, 70, rng, shift=12)
    play(flute, o + 80, "D5:1 A4:1 Bb4:1 A4:1 G4:1 F#4:1 Eb4:1 D4:1 r:8", 78, rng)
    return [shanai, flute, oud, banjo, bass, pad, perc]


# ------------------------------------------------------ ship: a short call, 100 bpm
SHIP_TEMPO = 600000  # 100 bpm
SHIP_BARS = 8
SHIP_CHORDS = "D D D D D Gm Cm D".split()
SHIP_HORN = "D4:1 A4:1.5 G4:0.5 F#4:1 G4:1 F#4:0.5 Eb4:0.5 D4:2 r:8 D4:1 A4:1.5 Bb4:0.5 C5:1 Bb4:1 A4:0.5 G4:0.5 A4:2 r:8"
SHIP_FLUTE = "r:8 A5:0.5 Bb5:0.5 A5:0.5 G5:0.5 F#5:1 G5:1 A5:3 r:1 r:8 D6:0.5 C6:0.5 Bb5:0.5 A5:0.5 G5:1 F#5:0.5 Eb5:0.5 D5:3 r:1"


def ship_theme(o, rng):
    horn = midi.Track("horn", 0, HORN, volume=88, pan=54, reverb=75)
    flute = midi.Track("flute", 1, PAN_FLUTE, volume=88, pan=76, reverb=70)
    harp = midi.Track("harp", 2, HARP, volume=72, pan=40, reverb=70)
    pad = midi.Track("drone", 3, SLOW_STRINGS, volume=60, pan=64, reverb=80)
    perc = midi.Track("drum", 9, None, volume=86, pan=64, reverb=50)
    for bar, chord in enumerate(SHIP_CHORDS):
        b = o + bar * 4
        harp_bar(harp, b, chord, 56, rng)
        drums(perc, b, "D...O..tD...O.t.", 74, rng)  # the oars
        perc.note(b + 1, 0.5, RIQ, 50)
        perc.note(b + 3, 0.5, RIQ, 54)
    drone_runs(pad, o, SHIP_CHORDS, 56)
    play(horn, o, SHIP_HORN, 86, rng, legato=0.92)
    play(flute, o, SHIP_FLUTE, 84, rng)
    return [horn, flute, harp, pad, perc]


PIECES = {
    # name: (composer, tempo in us per beat, bars)
    "bgm_main": (main_theme, MAIN_TEMPO, MAIN_BARS),
    "bgm_festival": (festival_theme, FEST_TEMPO, FEST_BARS),
    "bgm_ship": (ship_theme, SHIP_TEMPO, SHIP_BARS),
}


def loop_seconds(name):
    _, tempo, bars = PIECES[name]
    return bars * 4 * tempo / 1e6


# Percussion keys rendered on their own and low-passed before they are mixed back in: the riq's
# jingles in FluidR3 reach 19 kHz and, on every eighth note, tire the ear. name: (keys, cutoff Hz)
DARKENED = {"bgm_festival": ({RIQ}, 8000)}
# Whole mixes rolled off above a frequency (Hz). The festival's claps, teks and the mizmar still
# hiss up to 19 kHz after the riq is darkened; above 12 kHz there is nothing the ear misses.
ROLLED_OFF = {"bgm_festival": 12000}


def _is_note(e):
    return e[2][0] & 0xF0 in (0x80, 0x90)


def write_midi(name, path, passes=3, part=None):
    """The piece played `passes` times in a row (same notes each pass). `part`: None for every
    note, "dark" for only the percussion keys of DARKENED, "rest" for all the others."""
    composer, tempo, bars = PIECES[name]
    dark_keys = DARKENED.get(name, (set(), 0))[0]

    def keep(e):
        if part is None or not _is_note(e):
            return True
        dark = e[2][0] & 0x0F == 9 and e[2][1] in dark_keys
        return dark == (part == "dark")

    merged = None
    for p in range(passes):
        rng = random.Random(7)  # the same small variations every pass
        tracks = composer(p * bars * 4, rng)
        if merged is None:
            merged = tracks
            for t in merged:
                t.events = [e for e in t.events if keep(e)]
        else:
            for m, t in zip(merged, tracks):
                m.events += [e for e in t.events if _is_note(e) and keep(e)]
    midi.write(path, tempo, merged, passes * bars * 4 + 8)

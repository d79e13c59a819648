"""A small Standard MIDI File writer (format 1) for the music scores in music.py."""
import struct

TICKS = 480  # per quarter note


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name, channel, program=None, volume=100, pan=64, reverb=40, chorus=0):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        for cc, val in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 0, bytes([0xB0 | channel, cc, val])))

    def note(self, beat, length, pitch, velocity):
        """A note starting at `beat` (quarter notes) lasting `length` beats."""
        on = int(round(beat * TICKS))
        off = max(on + 1, int(round((beat + length) * TICKS)) - 1)
        v = max(1, min(127, int(velocity)))
        self.events.append((on, 2, bytes([0x90 | self.channel, pitch, v])))
        self.events.append((off, 1, bytes([0x80 | self.channel, pitch, 0])))

    def cc(self, beat, controller, value):
        self.events.append((int(round(beat * TICKS)), 0,
                            bytes([0xB0 | self.channel, controller, value])))

    def bend(self, beat, value):
        """Pitch bend, value -8192..8191."""
        v = max(0, min(16383, value + 8192))
        self.events.append((int(round(beat * TICKS)), 0,
                            bytes([0xE0 | self.channel, v & 0x7F, v >> 7])))

    def encode(self, end_tick):
        body = bytearray()
        name = self.name.encode()
        body += b"\x00\xff\x03" + _varlen(len(name)) + name
        last = 0
        # Note-offs before note-ons at the same tick, so repeated notes are re-struck.
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - last) + data
            last = tick
        body += _varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tempo_us, tracks, total_beats):
    end = int(round(total_beats * TICKS))
    tempo = bytearray(b"\x00\xff\x51\x03" + tempo_us.to_bytes(3, "big"))
    tempo += b"\x00\xff\x58\x04\x04\x02\x18\x08"  # 4/4
    tempo += _varlen(end) + b"\xff\x2f\x00"
    chunks = [b"MTrk" + struct.pack(">I", len(tempo)) + bytes(tempo)]
    chunks += [t.encode(end) for t in tracks]
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS))
        for c in chunks:
            f.write(c)

"""Sound effects and animal calls, synthesised with the standard library only.

Every sound is a function returning mono float samples at 44.1 kHz; build.py levels them to
a -1 dBFS peak. Randomness is seeded per sound so a rebuild gives the same files.
"""
import math
import random
import wave
import array

RATE = 44100
TAU = 2 * math.pi


def n_samples(seconds):
    return int(seconds * RATE)


def buf(seconds):
    return [0.0] * n_samples(seconds)


def mix(dst, src, at=0.0, gain=1.0):
    o = int(at * RATE)
    for i, v in enumerate(src):
        if o + i < len(dst):
            dst[o + i] += v * gain
    return dst


def partials(freq, seconds, parts, decay, attack=0.002, detune=0.0, rng=None):
    """Struck-metal tone: (ratio, amplitude, decay scale) partials with exponential decay."""
    out = buf(seconds)
    for ratio, amp, dscale in parts:
        f = freq * ratio * (1 + (rng.uniform(-detune, detune) if rng else 0))
        tau = decay * dscale
        ph = rng.uniform(0, TAU) if rng else 0.0
        w = TAU * f / RATE
        if f > RATE / 2 - 1000:
            continue
        for i in range(len(out)):
            t = i / RATE
            env = math.exp(-t / tau) * min(1.0, t / attack)
            out[i] += amp * env * math.sin(w * i + ph)
    return out


def pluck(freq, seconds, brightness=0.5, rng=None, damping=0.996):
    """Karplus-Strong string: a noise burst through a delay line with a soft loss filter."""
    rng = rng or random.Random(1)
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # Pre-filter the burst: darker strings for a lower brightness.
    for _ in range(int((1 - brightness) * 4)):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    # The loss filter keeps the burst's mean for ever: take it out, or the string rings off-centre.
    mean = sum(line) / period
    line = [v - mean for v in line]
    out = buf(seconds)
    idx = 0
    for i in range(len(out)):
        a = line[idx]
        b = line[(idx + 1) % period]
        line[idx] = damping * 0.5 * (a + b)
        out[i] = a
        idx = (idx + 1) % period
    fade(out, 0.0, 0.02)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(n_samples(seconds))]


def lowpass(x, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return y


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, centre, q, centre_end=None):
    """Two-pole resonator (RBJ band-pass), centre may glide linearly to centre_end."""
    y = []
    x1 = x2 = y1 = y2 = 0.0
    n = len(x)
    for i, v in enumerate(x):
        f = centre if centre_end is None else centre + (centre_end - centre) * i / max(1, n - 1)
        w = TAU * f / RATE
        alpha = math.sin(w) / (2 * q)
        b0, a0, a1, a2 = alpha, 1 + alpha, -2 * math.cos(w), 1 - alpha
        out = (b0 * v - b0 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, v
        y2, y1 = y1, out
        y.append(out)
    return y


def env_ad(x, attack, decay_tau):
    for i in range(len(x)):
        t = i / RATE
        x[i] *= min(1.0, t / attack) * math.exp(-max(0.0, t - attack) / decay_tau)
    return x


def fade(x, fade_in, fade_out):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(n_in, len(x))):
        x[i] *= i / n_in
    for i in range(min(n_out, len(x))):
        x[len(x) - 1 - i] *= i / n_out
    return x


def voice(contour, seconds, harmonics, vibrato=(0.0, 0.0), rng=None, breath=0.0):
    """A pitched voice: `contour(t)` gives Hz; harmonics (n, amp); optional vibrato and breath."""
    rng = rng or random.Random(3)
    out = buf(seconds)
    phase = 0.0
    vib_rate, vib_depth = vibrato
    for i in range(len(out)):
        t = i / RATE
        f = contour(t) * (1 + vib_depth * math.sin(TAU * vib_rate * t))
        phase += TAU * f / RATE
        s = 0.0
        for n, amp in harmonics:
            if n * f < RATE / 2 - 500:
                s += amp * math.sin(n * phase)
        out[i] = s + breath * rng.uniform(-1, 1)
    return out


def glide(points):
    """Piecewise-linear curve through (t, value) points."""
    def f(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return points[-1][1]
    return f


def shape(x, curve):
    for i in range(len(x)):
        x[i] *= curve(i / RATE)
    return x


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


BELL = [(1.0, 1.0, 1.0), (2.0, 0.5, 0.7), (3.0, 0.25, 0.5), (4.16, 0.22, 0.35),
        (5.43, 0.12, 0.25), (6.8, 0.06, 0.2)]
COIN = [(1.0, 1.0, 1.0), (2.76, 0.6, 0.6), (5.40, 0.35, 0.4), (8.93, 0.2, 0.25)]


# ------------------------------------------------------------------ effects

def ui_button():
    rng = random.Random(11)
    out = buf(0.12)
    tick = env_ad(bandpass(noise(0.03, rng), 1800, 2.0), 0.0005, 0.006)
    body = partials(620, 0.1, [(1, 1, 1), (2.3, 0.4, 0.5), (3.9, 0.15, 0.3)], 0.018, rng=rng)
    mix(out, tick, 0, 0.8)
    mix(out, body, 0, 0.6)
    return fade(out, 0, 0.02)


def sfx_get_gold():
    rng = random.Random(12)
    out = buf(0.75)
    for k, (at, f) in enumerate(((0.0, 2350), (0.07, 2800), (0.15, 2550), (0.26, 3100))):
        clink = partials(f, 0.45, COIN, 0.09 - k * 0.01, attack=0.0008, detune=0.01, rng=rng)
        tick = env_ad(highpass(noise(0.01, rng), 5000), 0.0003, 0.002)
        mix(out, clink, at, 0.9 - 0.12 * k)
        mix(out, tick, at, 0.4)
    return fade(out, 0, 0.05)


def get_gem():
    rng = random.Random(13)
    out = buf(1.2)
    for k, n in enumerate((86, 93, 98)):  # D6 A6 D7
        tone = partials(midi_hz(n), 1.0, BELL, 0.35, attack=0.001, detune=0.003, rng=rng)
        mix(out, tone, k * 0.07, 0.7)
    # A faint beating shimmer on top.
    shimmer = partials(midi_hz(105), 0.9, [(1, 1, 1), (1.007, 0.8, 1)], 0.25, rng=rng)
    mix(out, shimmer, 0.14, 0.25)
    return fade(out, 0, 0.1)


def sfx_get_sun():
    rng = random.Random(14)
    secs = 0.9
    out = buf(secs)
    for base in (400, 600, 800, 1200):
        tone = voice(glide([(0, base), (secs, base * 2.2)]), secs,
                     [(1, 1.0), (2, 0.3), (3, 0.1)], vibrato=(9.0, 0.004), rng=rng)
        mix(out, tone, 0, 0.25)
    shape(out, glide([(0, 0), (0.15, 0.7), (0.55, 1.0), (secs, 0)]))
    sparkle = buf(secs)
    for _ in range(14):
        at = rng.uniform(0.1, secs - 0.25)
        ping = partials(rng.uniform(3000, 6000), 0.2, [(1, 1, 1)], 0.04, rng=rng)
        mix(sparkle, ping, at, 0.18)
    mix(out, sparkle)
    return fade(out, 0.005, 0.05)


def hammer(rng):
    out = buf(0.35)
    thud = voice(glide([(0, 190), (0.08, 95)]), 0.3, [(1, 1.0), (2, 0.3)], rng=rng)
    env_ad(thud, 0.001, 0.05)
    knock = env_ad(bandpass(noise(0.08, rng), 1500, 3.0), 0.0005, 0.012)
    wood = partials(900, 0.2, [(1, 1, 1), (2.6, 0.5, 0.5)], 0.03, rng=rng)
    mix(out, thud, 0, 0.9)
    mix(out, knock, 0, 1.2)
    mix(out, wood, 0, 0.35)
    return out


def sfx_building():
    rng = random.Random(15)
    out = buf(1.4)
    for k, at in enumerate((0.0, 0.22, 0.44)):
        mix(out, hammer(rng), at, 1.0 - 0.1 * k)
    rumble = env_ad(lowpass(noise(0.8, rng), 250), 0.05, 0.2)
    mix(out, rumble, 0.62, 1.6)
    settle = partials(midi_hz(74), 0.7, BELL, 0.18, rng=rng)
    mix(out, settle, 0.7, 0.22)
    return fade(out, 0, 0.1)


def arpeggio(notes, step, tail, bright, rng, bell=0.3):
    out = buf(step * len(notes) + tail)
    for k, n in enumerate(notes):
        s = pluck(midi_hz(n), tail + 0.2, brightness=bright, rng=rng)
        mix(out, s, k * step, 0.6)
        if bell:
            mix(out, partials(midi_hz(n + 12), tail, BELL, 0.15, rng=rng), k * step, bell)
    return out


def ui_building_lvup():
    rng = random.Random(16)
    out = arpeggio([62, 66, 69, 74], 0.075, 0.7, 0.7, rng)  # D F# A D
    mix(out, partials(midi_hz(90), 0.6, BELL, 0.2, rng=rng), 0.3, 0.3)
    return fade(out, 0, 0.1)


def ui_animal_lvup():
    rng = random.Random(17)
    out = arpeggio([67, 70, 74, 79, 82], 0.065, 0.7, 0.8, rng, bell=0.25)  # G Bb D G Bb
    mix(out, partials(midi_hz(98), 0.6, BELL, 0.18, rng=rng), 0.33, 0.25)
    return fade(out, 0, 0.1)


def brass(freq, seconds, rng):
    """A small horn: harmonics that open up after the attack, slight vibrato late."""
    harmonics = [(n, 1.0 / n) for n in range(1, 12)]
    tone = voice(lambda t: freq, seconds, harmonics, vibrato=(5.5, 0.003), rng=rng)
    tone = lowpass(tone, 2600)
    return shape(tone, glide([(0, 0), (0.03, 1.0), (0.08, 0.8), (seconds - 0.08, 0.7),
                              (seconds, 0)]))


def ui_quest_clear():
    rng = random.Random(18)
    out = buf(1.3)
    for k, n in enumerate((69, 69, 69)):
        mix(out, brass(midi_hz(n), 0.11, rng), k * 0.12, 0.35)
    for n in (62, 66, 69, 74):
        mix(out, brass(midi_hz(n), 0.85, rng), 0.36, 0.25)
    mix(out, partials(midi_hz(86), 0.9, BELL, 0.25, rng=rng), 0.36, 0.2)
    return fade(out, 0, 0.15)


def sfx_shutter():
    rng = random.Random(19)
    out = buf(0.25)
    for at, f, g in ((0.0, 3500, 1.0), (0.075, 2500, 0.8)):
        click = env_ad(bandpass(noise(0.04, rng), f, 1.5), 0.0003, 0.004)
        mix(out, click, at, g)
        mix(out, env_ad(lowpass(noise(0.03, rng), 600), 0.001, 0.008), at, 0.5 * g)
    whirr = env_ad(bandpass(noise(0.1, rng), 1200, 4.0), 0.01, 0.03)
    mix(out, whirr, 0.02, 0.15)
    return fade(out, 0, 0.02)


def crash(seconds, rng):
    c = highpass(noise(seconds, rng), 3500)
    return env_ad(c, 0.002, seconds / 4)


def sfx_gacha():
    rng = random.Random(20)
    out = buf(2.4)
    t, gap = 0.0, 0.11
    while t < 1.35:  # the roll speeds up and swells
        hit = env_ad(bandpass(noise(0.06, rng), 900, 0.8), 0.0008, 0.018)
        level = 0.25 + 0.6 * (t / 1.35)
        mix(out, hit, t, level)
        mix(out, voice(lambda _t: 180, 0.05, [(1, 1)], rng=rng), t, 0.15 * level)
        t += gap
        gap = max(0.035, gap * 0.93)
    mix(out, crash(1.0, rng), 1.4, 0.5)
    mix(out, env_ad(voice(glide([(0, 120), (0.3, 60)]), 0.5, [(1, 1)], rng=rng), 0.002, 0.15), 1.4, 0.9)
    for n in (74, 78, 81, 86):
        mix(out, partials(midi_hz(n), 0.9, BELL, 0.3, rng=rng), 1.42, 0.22)
    return fade(out, 0, 0.15)


def sfx_animal_get():
    rng = random.Random(21)
    out = buf(1.4)
    for k, n in enumerate((74, 78, 81, 86, 90)):
        mix(out, partials(midi_hz(n), 1.0, BELL, 0.28, rng=rng), k * 0.05, 0.3)
    for _ in range(16):
        mix(out, partials(rng.uniform(3500, 7000), 0.2, [(1, 1, 1)], 0.05, rng=rng),
            rng.uniform(0.05, 0.9), 0.12)
    return fade(out, 0, 0.15)


def sfx_build_pyramid():
    rng = random.Random(22)
    out = buf(2.0)
    for k, at in enumerate((0.0, 0.3)):
        boom = env_ad(voice(glide([(0, 110), (0.4, 50)]), 0.8, [(1, 1), (2, 0.4)], rng=rng),
                      0.002, 0.18)
        mix(out, boom, at, 0.9)
        mix(out, env_ad(lowpass(noise(0.9, rng), 400), 0.01, 0.25), at, 0.9)
    for n in (50, 57, 62, 66, 69):  # a wide D chord on strings of pluck and bell
        mix(out, pluck(midi_hz(n), 1.4, brightness=0.6, rng=rng, damping=0.998), 0.6, 0.22)
    mix(out, partials(midi_hz(86), 1.2, BELL, 0.35, rng=rng), 0.62, 0.2)
    return fade(out, 0, 0.2)


def sfx_construction_ready():
    rng = random.Random(23)
    out = buf(1.0)
    mix(out, partials(midi_hz(81), 0.8, BELL, 0.25, rng=rng), 0.0, 0.5)
    mix(out, partials(midi_hz(86), 0.8, BELL, 0.3, rng=rng), 0.14, 0.5)
    mix(out, pluck(midi_hz(62), 0.8, brightness=0.6, rng=rng), 0.14, 0.3)
    return fade(out, 0, 0.1)


def sfx_get_buff():
    rng = random.Random(24)
    out = buf(1.4)
    for _ in range(40):  # riq jingles shaken
        at = rng.uniform(0.0, 0.45)
        j = env_ad(bandpass(noise(0.05, rng), rng.uniform(6000, 9000), 6), 0.0005, 0.012)
        mix(out, j, at, 0.25)
    for k, n in enumerate((62, 63, 66, 67, 69, 74)):  # D Eb F# G A D
        mix(out, pluck(midi_hz(n + 12), 0.6, brightness=0.75, rng=rng), 0.05 + k * 0.06, 0.45)
    mix(out, partials(midi_hz(86), 0.9, BELL, 0.3, rng=rng), 0.42, 0.3)
    mix(out, partials(midi_hz(93), 0.9, BELL, 0.25, rng=rng), 0.47, 0.2)
    return fade(out, 0, 0.15)


# ------------------------------------------------------------------ animal calls

def formant(x, f1, f2, f1_end=None, f2_end=None, q=5.0):
    a = bandpass(x, f1, q, f1_end)
    b = bandpass(x, f2, q, f2_end)
    return [u + 0.6 * v for u, v in zip(a, b)]


def cat_meow():
    rng = random.Random(31)
    secs = 0.75
    src = voice(glide([(0, 520), (0.25, 780), (0.5, 700), (secs, 430)]), secs,
                [(n, 1.0 / n) for n in range(1, 14)], vibrato=(6, 0.01), rng=rng)
    out = formant(src, 500, 2300, 900, 1300, q=4.0)
    return fade(shape(out, glide([(0, 0), (0.06, 1), (0.5, 0.9), (secs, 0)])), 0, 0.03)


def cow_moo():
    rng = random.Random(32)
    secs = 1.5
    src = voice(glide([(0, 105), (0.35, 128), (1.1, 118), (secs, 92)]), secs,
                [(n, 1.0 / n) for n in range(1, 30)], vibrato=(4.5, 0.006), rng=rng, breath=0.03)
    out = lowpass(formant(src, 300, 900, 650, 1100, q=3.0), 2000)
    return fade(shape(out, glide([(0, 0), (0.25, 1), (1.1, 0.9), (secs, 0)])), 0, 0.05)


def dog_barking():
    rng = random.Random(33)
    out = buf(0.75)
    for at in (0.0, 0.3):
        secs = 0.17
        src = voice(glide([(0, 420), (0.04, 520), (secs, 300)]), secs,
                    [(n, 1.0 / n) for n in range(1, 20)], rng=rng, breath=0.25)
        bark = formant(src, 900, 1800, 700, 1400, q=3.0)
        shape(bark, glide([(0, 0), (0.008, 1), (0.06, 0.8), (secs, 0)]))
        mix(out, bark, at)
    return out


def elephant_trumpeting1():
    rng = random.Random(34)
    secs = 1.3
    src = voice(glide([(0, 330), (0.2, 520), (0.9, 470), (secs, 380)]), secs,
                [(n, 1.0 / math.sqrt(n)) for n in range(1, 16)], vibrato=(7, 0.015), rng=rng,
                breath=0.15)
    out = formant(src, 1100, 2400, 1300, 2000, q=2.5)
    return fade(shape(out, glide([(0, 0), (0.08, 1), (1.0, 0.9), (secs, 0)])), 0, 0.05)


def horse_whinny():
    rng = random.Random(35)
    secs = 1.25
    src = voice(glide([(0, 950), (0.15, 1000), (0.9, 560), (secs, 420)]), secs,
                [(n, 1.0 / n) for n in range(1, 10)], vibrato=(13, 0.05), rng=rng, breath=0.05)
    out = formant(src, 1000, 2600, 700, 1800, q=3.0)
    shape(out, lambda t: (0.6 + 0.4 * math.sin(TAU * 13 * t)) *
          glide([(0, 0), (0.05, 1), (0.9, 0.8), (secs, 0)])(t))
    snort = env_ad(bandpass(noise(0.25, rng), 700, 1.0), 0.02, 0.07)
    mix(out, snort, secs - 0.25, 0.5)
    return fade(out, 0, 0.03)


def wolf_howl():
    rng = random.Random(36)
    secs = 2.2
    src = voice(glide([(0, 290), (0.5, 540), (1.5, 560), (secs, 360)]), secs,
                [(1, 1.0), (2, 0.25), (3, 0.08)], vibrato=(5, 0.008), rng=rng, breath=0.01)
    return fade(shape(src, glide([(0, 0), (0.3, 1), (1.6, 0.9), (secs, 0)])), 0, 0.05)


SOUNDS = {
    "sfx/ui_button": ui_button,
    "sfx/sfx_building": sfx_building,
    "sfx/sfx_get_gold": sfx_get_gold,
    "sfx/get_gem": get_gem,
    "sfx/sfx_get_sun": sfx_get_sun,
    "sfx/sfx_shutter": sfx_shutter,
    "sfx/ui_animal_lvup": ui_animal_lvup,
    "sfx/sfx_animal_get": sfx_animal_get,
    "sfx/sfx_gacha": sfx_gacha,
    "sfx/sfx_build_pyramid": sfx_build_pyramid,
    "sfx/sfx_construction_ready": sfx_construction_ready,
    "sfx/ui_quest_clear": ui_quest_clear,
    "sfx/sfx_get_buff": sfx_get_buff,
    "sfx/ui_building_lvup": ui_building_lvup,
    "Animal/cat-meow": cat_meow,
    "Animal/cow-moo": cow_moo,
    "Animal/dog-barking": dog_barking,
    "Animal/elephant-trumpeting1": elephant_trumpeting1,
    "Animal/horse-whinny": horse_whinny,
    "Animal/wolf-howl": wolf_howl,
}


def dc_block(x, r=0.9985):
    """Removes any offset from zero (a one-pole high-pass near 10 Hz)."""
    y, prev_x, prev_y = [], 0.0, 0.0
    for v in x:
        prev_y = v - prev_x + r * prev_y
        prev_x = v
        y.append(prev_y)
    return y


def render(path, wav_path):
    x = dc_block(SOUNDS[path]())
    peak = max(1e-9, max(abs(v) for v in x))
    data = array.array("h", (int(round(v / peak * 32000)) for v in x))
    with wave.open(wav_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())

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


def reverb(x, wet, tail):
    """A small Schroeder room: four combs in parallel, then two all-passes; `tail` scales the
    comb feedback (near 1: longer)."""
    out = [0.0] * (len(x) + n_samples(tail * 0.7))
    src = x + [0.0] * (len(out) - len(x))
    for ms, g in ((29.7, 0.805), (37.1, 0.827), (41.1, 0.783), (43.7, 0.764)):
        d = int(ms * RATE / 1000)
        line = [0.0] * d
        k = 0
        fb = g * tail
        for i, v in enumerate(src):
            y = line[k]
            line[k] = v + fb * y
            k = (k + 1) % d
            out[i] += y * 0.25
    for ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = int(ms * RATE / 1000)
        line = [0.0] * d
        k = 0
        for i, v in enumerate(out):
            b = line[k]
            y = -g * v + b
            line[k] = v + g * y
            k = (k + 1) % d
            out[i] = y
    return [(src[i] if i < len(x) else 0.0) + wet * out[i] for i in range(len(out))]


def scrape(seconds, rng, centre=(500, 1300)):
    """Stone dragged over stone: stick-slip grains of band-passed noise, denser as it moves."""
    out = buf(seconds)
    drift = wobble(seconds, 3, rng)
    t = 0.0
    while t < seconds - 0.05:
        f = centre[0] + (centre[1] - centre[0]) * (0.5 + 0.5 * drift(t))
        g_len = rng.uniform(0.012, 0.045)
        grain = env_ad(bandpass(noise(g_len, rng), f, rng.uniform(1.5, 3.5)), 0.002, g_len / 3)
        mix(out, grain, t, rng.uniform(0.3, 1.0))
        t += rng.uniform(0.006, 0.028)
    grind = lowpass(lowpass(noise(seconds, rng), 700), 700)
    return [a + 1.5 * b for a, b in zip(out, grind)]


def creak(seconds, rng, rate=(28, 60)):
    """A rope or timber under load: irregular clicks ringing a woody resonance."""
    clicks = buf(seconds)
    rate_at = glide([(0, rate[0]), (seconds * 0.6, rate[1]), (seconds, rate[0] * 1.2)])
    t = 0.0
    while t < seconds:
        i = n_samples(t)
        if i < len(clicks):
            clicks[i] = rng.uniform(0.6, 1.0)
        t += (1 + rng.gauss(0, 0.12)) / rate_at(t)
    return tract(clicks, [(glide([(0, 820), (seconds, 980)]), 60, 1.0), (1850, 120, 0.6), (3100, 250, 0.3)])


def block_thud(rng, weight=1.0):
    """A block settling: a low thump, the crunch of its bed, a few chips of stone after."""
    out = buf(0.6)
    thump = env_ad(voice(glide([(0, 78), (0.15, 42)]), 0.5, [(1, 1.0), (2, 0.35), (3, 0.1)], rng=rng),
                   0.003, 0.11 * weight)
    mix(out, thump, 0, 1.0)
    mix(out, env_ad(lowpass(noise(0.3, rng), 350), 0.002, 0.05), 0, 0.9)
    mix(out, env_ad(bandpass(noise(0.12, rng), 1100, 1.2), 0.001, 0.02), 0, 0.5)
    for _ in range(6):
        chip = env_ad(bandpass(noise(0.02, rng), rng.uniform(2200, 4200), 4.0), 0.0005, 0.004)
        mix(out, chip, rng.uniform(0.03, 0.35), rng.uniform(0.08, 0.25))
    return out


def sfx_build_pyramid():
    """A block hauled up the ramp and set in place: ropes creak under the strain, stone scrapes
    on stone, it drops into its bed with two heavy thuds and a low rumble that dies away in the
    open air."""
    rng = random.Random(22)
    secs = 2.3
    out = buf(secs)
    mix(out, shape(scrape(1.3, rng), glide([(0, 0), (0.25, 0.7), (0.9, 1.0), (1.3, 0)])), 0.0, 1.0)
    mix(out, shape(creak(1.0, rng), glide([(0, 0), (0.2, 1), (0.75, 0.8), (1.0, 0)])), 0.05, 0.5)
    mix(out, shape(creak(0.6, rng, rate=(18, 34)), glide([(0, 0), (0.1, 1), (0.6, 0)])), 0.55, 0.35)
    for at, w, g in ((1.22, 1.4, 1.0), (1.5, 0.9, 0.55), (1.68, 0.6, 0.3)):
        mix(out, block_thud(rng, w), at, g)
    rumble = lowpass(lowpass(noise(secs, rng), 110), 110)
    mix(out, shape(rumble, glide([(0, 0), (0.8, 0.5), (1.25, 1.6), (1.45, 1.2), (secs, 0)])), 0, 1.0)
    out = reverb(out, 0.35, 0.92)
    # the room's ring dies away on its own; the fade only takes the last trace
    return fade(out, 0, 0.3)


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
#
# Source and filter, as a voice is made: a glottal pulse train whose pitch follows a contour with
# jitter (period-to-period wobble) and shimmer, plus breath noise, through a cascade of formant
# resonators whose frequencies glide as the mouth opens and closes.

def wobble(seconds, rate, rng):
    """Smooth random curve in -1..1, a new target `rate` times a second, eased between."""
    n = max(2, int(seconds * rate) + 2)
    knots = [rng.uniform(-1, 1) for _ in range(n)]

    def f(t):
        u = t * rate
        i = min(n - 2, int(u))
        k = u - i
        k = k * k * (3 - 2 * k)
        return knots[i] + (knots[i + 1] - knots[i]) * k
    return f


def glottal(contour, seconds, rng, jitter=0.01, shimmer=0.05, open_q=0.6, vibrato=(0.0, 0.0),
            tilt=1.0, rough=0.0, sub=0.0):
    """Glottal flow derivative (a Rosenberg pulse, differentiated) at the pitch `contour(t)`.
    `jitter` and `shimmer` vary each period's length and strength; `rough` adds fast random pitch
    wander; `sub` makes every other pulse weaker (the rasp of a strained voice); `tilt` softens
    the closure (larger: darker)."""
    out = buf(seconds)
    wob = wobble(seconds, 30, rng)
    rough_w = wobble(seconds, 170, rng)
    vr, vd = vibrato
    phase, prev, amp, period_jit, odd = 0.0, 0.0, 1.0, 0.0, False
    tp = open_q * 0.7
    tn = open_q * 0.3 * tilt
    for i in range(len(out)):
        t = i / RATE
        f = contour(t) * (1 + vd * math.sin(TAU * vr * t) + 0.3 * jitter * wob(t) + rough * rough_w(t))
        phase += f * (1 + period_jit) / RATE
        if phase >= 1.0:
            phase -= 1.0
            period_jit = rng.gauss(0, jitter)
            odd = not odd
            amp = max(0.0, 1 + rng.gauss(0, shimmer)) * ((1 - sub) if odd else 1.0)
        p = phase
        if p < tp:
            g = 0.5 * (1 - math.cos(math.pi * p / tp))
        elif p < tp + tn:
            g = math.cos(0.5 * math.pi * (p - tp) / tn)
        else:
            g = 0.0
        out[i] = (g * amp - prev) * 20.0  # the derivative: what lips radiate
        prev = g * amp
    return out


def tract(x, formants, step=32):
    """Parallel formant resonators (band-passes of unit peak gain) summed. `formants`:
    (frequency, bandwidth, gain) triples, frequency and bandwidth numbers or curves of time. In
    parallel the skirts stay shallow, so the bright upper harmonics a real voice has survive."""
    def curve(v):
        return v if callable(v) else (lambda t, v=v: v)
    out = [0.0] * len(x)
    for fc, bwc, gain in formants:
        fc, bwc = curve(fc), curve(bwc)
        x1 = x2 = y1 = y2 = 0.0
        b0 = a1 = a2 = 0.0
        for i, v in enumerate(x):
            if i % step == 0:
                t = i / RATE
                f = min(fc(t), RATE / 2 - 2000)
                w = TAU * f / RATE
                alpha = math.sin(w) * bwc(t) / (2 * f)  # 1 / 2Q
                a0 = 1 + alpha
                b0, a1, a2 = alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0
            o = b0 * (v - x2) - a1 * y1 - a2 * y2
            x2, x1 = x1, v
            y2, y1 = y1, o
            out[i] += gain * o
    return out


def breath(seconds, rng, lo=300, hi=6000):
    return highpass(lowpass(noise(seconds, rng), hi), lo)


def added(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, g in parts:
        for i, v in enumerate(p):
            out[i] += g * v
    return out


def cat_meow():
    """'mi-a-ow': a nasal closed onset, the mouth opening on a rising pitch, closing to 'ow'."""
    rng = random.Random(31)
    secs = 0.85
    f0 = glide([(0, 560), (0.12, 660), (0.3, 800), (0.5, 760), (0.7, 600), (secs, 480)])
    src = glottal(f0, secs, rng, jitter=0.012, shimmer=0.08, open_q=0.55, vibrato=(7, 0.006))
    air = breath(secs, rng, 1500, 9000)
    voiced = added((src, 1.0), (air, 0.25))
    out = tract(voiced, [(glide([(0, 420), (0.12, 700), (0.35, 1050), (0.6, 850), (secs, 520)]), 110, 1.0),
                         (glide([(0, 2100), (0.12, 2000), (0.35, 1700), (0.6, 1250), (secs, 1000)]), 160, 0.8),
                         (glide([(0, 3600), (0.35, 3300), (secs, 2900)]), 260, 0.5),
                         (5200, 400, 0.3), (7500, 900, 0.15)])
    # the opening 'm' is quieter and duller than the vowel
    nasal = lowpass(out, 900)
    mouth = glide([(0, 0.0), (0.1, 0.2), (0.22, 1.0), (0.62, 1.0), (0.78, 0.4), (secs, 0.2)])
    out = [nasal[i] * (1 - mouth(i / RATE)) * 0.8 + out[i] * mouth(i / RATE) for i in range(len(out))]
    return fade(shape(out, glide([(0, 0), (0.04, 0.6), (0.25, 1), (0.6, 0.9), (secs, 0)])), 0, 0.04)


def cow_moo():
    """'mmm-ooo': a low, raspy voice with much breath, the lips opening from 'm' to 'oo' and back."""
    rng = random.Random(32)
    secs = 1.7
    f0 = glide([(0, 98), (0.3, 122), (0.9, 128), (1.35, 112), (secs, 86)])
    src = glottal(f0, secs, rng, jitter=0.012, shimmer=0.1, open_q=0.7, tilt=1.4, rough=0.004, sub=0.2)
    air = breath(secs, rng, 200, 2500)
    voiced = added((src, 1.0), (air, 0.12))
    out = tract(voiced, [(glide([(0, 260), (0.35, 420), (1.0, 480), (1.4, 380), (secs, 300)]), 90, 1.0),
                         (glide([(0, 800), (0.35, 900), (1.0, 950), (secs, 760)]), 110, 0.6),
                         (2300, 180, 0.2), (3200, 260, 0.12)])
    out = lowpass(lowpass(out, 2200), 2200)
    return fade(shape(out, glide([(0, 0), (0.18, 0.5), (0.4, 1), (1.2, 0.9), (secs, 0)])), 0, 0.06)


def bark(rng, f_peak):
    """One 'woof': a noisy, rough burst that drops in pitch as the jaw closes."""
    secs = 0.2
    f0 = glide([(0, f_peak * 0.8), (0.03, f_peak), (0.12, f_peak * 0.72), (secs, f_peak * 0.55)])
    src = glottal(f0, secs, rng, jitter=0.05, shimmer=0.25, open_q=0.5, rough=0.06, sub=0.3)
    air = breath(secs, rng, 300, 7000)
    burst = added((src, 1.0), (air, 0.9))
    out = tract(burst, [(glide([(0, 500), (0.03, 850), (0.12, 700), (secs, 450)]), 160, 1.0),
                        (glide([(0, 1200), (0.03, 1500), (secs, 1100)]), 200, 0.8),
                        (2600, 300, 0.45), (3800, 400, 0.3), (6000, 1500, 0.2)])
    return shape(out, glide([(0, 0), (0.006, 1), (0.04, 0.9), (0.09, 0.32), (0.15, 0.06), (secs, 0)]))


def dog_barking():
    rng = random.Random(33)
    out = buf(0.8)
    mix(out, bark(rng, 430), 0.0, 1.0)
    mix(out, bark(rng, 470), 0.32, 0.9)
    return fade(out, 0, 0.05)


def elephant_trumpeting1():
    """The trunk's blast: a pressed, rough and very bright source through the long nasal tube's
    evenly spaced resonances, with a growl at the start and a wavering pitch."""
    rng = random.Random(34)
    secs = 1.5
    f0 = glide([(0, 260), (0.1, 470), (0.3, 540), (0.8, 520), (1.15, 470), (secs, 360)])
    src = glottal(f0, secs, rng, jitter=0.02, shimmer=0.1, open_q=0.35, tilt=0.5, vibrato=(6, 0.02),
                  rough=0.025)
    air = breath(secs, rng, 800, 9000)
    blast = added((src, 1.0), (air, 0.4))
    # a tube about 1.8 m long, open at the end: resonances near 95 Hz apart (here the useful ones)
    tube = [(550, 120, 0.7), (glide([(0, 1100), (0.3, 1350), (secs, 1200)]), 150, 1.0), (1900, 200, 0.9),
            (2700, 260, 0.8), (3500, 300, 0.6), (4400, 400, 0.45), (6000, 900, 0.3)]
    out = tract(blast, tube)
    growl = wobble(secs, 60, rng)
    shape(out, lambda t: 1 + 0.35 * growl(t) * max(0.0, 1 - t / 0.4))
    return fade(shape(out, glide([(0, 0), (0.05, 0.8), (0.15, 1), (1.05, 0.9), (secs, 0)])), 0, 0.05)


def horse_whinny():
    """A high, shaking call that falls away in steps, then a fluttering snort through the nose."""
    rng = random.Random(35)
    secs = 1.5
    f0 = glide([(0, 820), (0.1, 1050), (0.35, 980), (0.7, 760), (1.0, 560), (1.15, 430)])
    shake = glide([(0, 0.02), (0.3, 0.06), (0.9, 0.09), (1.15, 0.05)])
    src = glottal(lambda t: f0(t) * (1 + shake(t) * math.sin(TAU * 11 * t)), 1.15, rng, jitter=0.025,
                  shimmer=0.15, open_q=0.5, rough=0.02)
    air = breath(1.15, rng, 1000, 8000)
    call = tract(added((src, 1.0), (air, 0.3)),
                 [(glide([(0, 900), (0.4, 1000), (1.15, 650)]), 150, 1.0), (glide([(0, 2000), (1.15, 1500)]), 220, 0.7),
                  (3000, 300, 0.45), (4200, 400, 0.3), (6500, 1200, 0.15)])
    # the voice breaks up in pulses as the whinny runs down
    shape(call, lambda t: (1 - 0.5 * min(1.0, t / 0.9) * (0.5 + 0.5 * math.sin(TAU * 11 * t))) *
          glide([(0, 0), (0.04, 1), (0.7, 0.9), (1.15, 0)])(t))
    out = buf(secs)
    mix(out, call, 0.0)
    snort = tract(breath(0.4, rng, 150, 3000), [(500, 250, 1.0), (1400, 400, 0.6), (3000, 900, 0.3)])
    shape(snort, lambda t: (0.6 + 0.4 * math.sin(TAU * 24 * t)) * glide([(0, 0), (0.04, 1), (0.4, 0)])(t))
    mix(out, snort, 1.05, 0.7)
    return fade(out, 0, 0.05)


def wolf_howl():
    """A long gliding vowel, 'oo-ah-oo', nearly pure in tone, rising, holding and falling."""
    rng = random.Random(36)
    secs = 2.6
    f0 = glide([(0, 300), (0.55, 520), (0.8, 560), (1.7, 575), (2.2, 470), (secs, 380)])
    src = glottal(f0, secs, rng, jitter=0.006, shimmer=0.03, open_q=0.8, tilt=2.0, vibrato=(5, 0.008))
    air = breath(secs, rng, 400, 4000)
    out = tract(added((src, 1.0), (air, 0.04)),
                [(glide([(0, 450), (0.6, 700), (1.6, 750), (secs, 480)]), 80, 1.0),
                 (glide([(0, 850), (0.6, 1150), (1.6, 1200), (secs, 900)]), 110, 0.6), (2500, 250, 0.2),
                 (3600, 350, 0.08)])
    out = lowpass(lowpass(out, 3500), 3500)  # a howl is almost a pure tone
    return fade(shape(out, glide([(0, 0), (0.35, 1), (1.8, 0.9), (secs, 0)])), 0, 0.06)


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

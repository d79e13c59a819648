#!/usr/bin/env python3
"""Makes every sound of the game into data/Sounds/ (Ogg Vorbis).

Music: the scores of music.py -> MIDI -> FluidSynth with the General MIDI sound font -> the
middle of three passes, its last 50 ms cross-faded into the sound just before the loop start
so the loop joins without a click -> levelled with sox to an RMS near -18 dBFS -> oggenc.
Effects and animal calls: synthesised by sfx.py, peaks at -1 dBFS -> oggenc.

Needs: python3, fluidsynth, fluid-soundfont-gm, sox, vorbis-tools.
Usage: build.py [--out DATA_SOUNDS_DIR] [--only NAME ...] [--keep WORK_DIR]
"""
import argparse
import array
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import music  # noqa: E402
import sfx  # noqa: E402

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
MUSIC_RMS_DB = -18.0
MUSIC_PEAK_DB = -1.0
EFFECT_RMS_CAP_DB = -14.0
XFADE = int(0.05 * RATE)


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def stats(path):
    out = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True,
                         text=True).stderr
    pk = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    return pk, rms


def cut_loop(full_wav, loop_wav, loop_seconds):
    """Keeps the second pass [L, 2L) and fades its end into the samples just before L."""
    with wave.open(full_wav, "rb") as w:
        ch, width = w.getnchannels(), w.getsampwidth()
        assert width == 2, "16-bit render expected"
        frames = w.readframes(w.getnframes())
    L = int(round(loop_seconds * RATE))
    fb = ch * width
    body = array.array("h", frames[L * fb:2 * L * fb])
    lead = array.array("h", frames[(L - XFADE) * fb:L * fb])
    start = (L - XFADE) * ch
    for i in range(XFADE):
        t = (i + 0.5) / XFADE
        for c in range(ch):
            k = start + i * ch + c
            v = body[k] * (1.0 - t) + lead[i * ch + c] * t
            body[k] = max(-32768, min(32767, int(round(v))))
    with wave.open(loop_wav, "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(body.tobytes())


def level_and_encode(src_wav, ogg, rms_target, peak_limit):
    """Gain to reach rms_target (None: the peak limit alone), never past peak_limit."""
    pk, rms = stats(src_wav)
    gain = peak_limit - pk if rms_target is None else min(rms_target - rms, peak_limit - pk)
    levelled = src_wav[:-4] + "_lev.wav"
    run("sox", "-R", src_wav, "-b", "16", levelled, "gain", f"{gain:.2f}")  # -R: same dither each run
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    # A fixed stream serial (oggenc picks a random one) keeps rebuilt files byte-identical.
    serial = zlib.crc32(os.path.basename(ogg).encode()) & 0x7FFFFFFF
    run("oggenc", "-Q", "-q", "4", "-s", str(serial), "-o", ogg, levelled)
    return stats(levelled)


def synth(mid, wav):
    run("fluidsynth", "-ni", "-g", "1.0", "-O", "s16", "-r", str(RATE), "-F", wav, SOUNDFONT, mid)


def build_music(name, out_dir, work):
    mid = os.path.join(work, name + ".mid")
    full = os.path.join(work, name + "_full.wav")
    loop = os.path.join(work, name + ".wav")
    if name in music.DARKENED:
        # The darkened keys alone through a low-pass, mixed back under everything else.
        cutoff = music.DARKENED[name][1]
        parts = []
        for part in ("rest", "dark"):
            pmid, pwav = os.path.join(work, f"{name}_{part}.mid"), os.path.join(work, f"{name}_{part}.wav")
            music.write_midi(name, pmid, passes=3, part=part)
            synth(pmid, pwav)
            parts.append(pwav)
        dark = os.path.join(work, name + "_dark_lp.wav")
        run("sox", "-R", parts[1], dark, "sinc", f"-{cutoff}")
        run("sox", "-R", "-m", "-v", "0.7", parts[0], "-v", "0.7", dark, "-b", "16", full)
    else:
        music.write_midi(name, mid, passes=3)
        synth(mid, full)
    if name in music.ROLLED_OFF:
        rolled = os.path.join(work, name + "_rolled.wav")
        run("sox", "-R", full, rolled, "sinc", f"-{music.ROLLED_OFF[name]}")
        full = rolled
    cut_loop(full, loop, music.loop_seconds(name))
    return level_and_encode(loop, os.path.join(out_dir, "bgm", name + ".ogg"),
                            MUSIC_RMS_DB, MUSIC_PEAK_DB)


def build_effect(path, out_dir, work):
    wav = os.path.join(work, path.replace("/", "_") + ".wav")
    sfx.render(path, wav)
    # Interface effects are kept from towering over each other (RMS at most -14 dBFS); the
    # animal calls are played very quietly in the world, so they keep their full peak.
    cap = EFFECT_RMS_CAP_DB if path.startswith("sfx/") else None
    return level_and_encode(wav, os.path.join(out_dir, path + ".ogg"), cap, -1.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "data", "Sounds"))
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--keep")
    args = ap.parse_args()
    for tool in ("fluidsynth", "sox", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install fluidsynth fluid-soundfont-gm sox "
                     "vorbis-tools)")
    work = args.keep or tempfile.mkdtemp(prefix="soundgen_")
    os.makedirs(work, exist_ok=True)
    try:
        for name in music.PIECES:
            if args.only and name not in args.only:
                continue
            pk, rms = build_music(name, args.out, work)
            print(f"bgm/{name}: {music.loop_seconds(name):.1f} s, peak {pk} dB, RMS {rms} dB")
        for path in sfx.SOUNDS:
            if args.only and path not in args.only and path.split("/")[-1] not in args.only:
                continue
            pk, rms = build_effect(path, args.out, work)
            print(f"{path}: peak {pk} dB, RMS {rms} dB")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

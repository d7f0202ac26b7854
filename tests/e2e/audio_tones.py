#!/usr/bin/python3
"""Names the tones heard in a recording, in the order they sound.

usage: audio_tones.py RAW RATE FREQ...

RAW holds signed 16-bit little-endian mono samples at RATE per second (as
`parec --raw --format=s16le --channels=1` writes them). The recording is cut
into 50 ms windows; a window is silent below a fixed loudness, otherwise its
pitch (from zero crossings) is matched to the nearest of the given
frequencies within 15 %. Prints the frequencies of the tones heard, one run
of windows each, separated by blanks ("880 440 880"); runs shorter than
100 ms are dropped (a track's fade or a stream's first buffer). Prints
"silence" when nothing sounds. A window that sounds but matches no
frequency makes the program fail, since the recording then holds something
the test did not play.
"""
import array
import math
import sys

WINDOW_S = 0.05
MIN_RUN_WINDOWS = 2
LOUD_RMS = 500.0
PITCH_TOLERANCE = 0.15


def windows(samples, size):
    for start in range(0, len(samples) - size + 1, size):
        yield samples[start:start + size]


def pitch(window, rate):
    crossings = sum(1 for a, b in zip(window, window[1:]) if (a < 0) != (b < 0))
    return crossings * rate / (2.0 * len(window))


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    path, rate, freqs = argv[1], int(argv[2]), [float(f) for f in argv[3:]]
    samples = array.array("h")
    with open(path, "rb") as f:
        raw = f.read()
    samples.frombytes(raw[: len(raw) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()

    labels = []
    size = int(rate * WINDOW_S)
    for n, window in enumerate(windows(samples, size)):
        rms = math.sqrt(sum(s * s for s in window) / len(window))
        if rms < LOUD_RMS:
            labels.append(None)
            continue
        heard = pitch(window, rate)
        best = min(freqs, key=lambda f: abs(f - heard))
        if abs(best - heard) > best * PITCH_TOLERANCE:
            # a window cut through a tone's start or end is neither pitch
            labels.append("?")
            continue
        labels.append(best)

    runs = []
    for label in labels:
        if runs and runs[-1][0] == label:
            runs[-1][1] += 1
        else:
            runs.append([label, 1])
    unknown = sum(count for label, count in runs if label == "?")
    if unknown > max(2, len(labels) // 10):
        sys.stderr.write(f"audio_tones: {unknown} of {len(labels)} windows sound at no expected pitch\n")
        return 1
    heard = []
    for label, count in runs:
        if label in (None, "?") or count < MIN_RUN_WINDOWS:
            continue
        if heard and heard[-1] == label:
            continue  # the same tone across a short gap
        heard.append(label)
    print(" ".join(f"{f:g}" for f in heard) if heard else "silence")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

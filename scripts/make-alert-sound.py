#!/usr/bin/env python3
"""Writes the client's alert tone: resources/AlertSoundBundle.bundle/voicemail.aiff.

Two short sine chimes (880 Hz, then 1320 Hz) with soft edges, 16-bit mono PCM at
22050 Hz, in an uncompressed AIFF file. Run it again to remake the file."""
import math
import os
import struct
import sys

RATE = 22050
CHIMES = [(880.0, 0.14), (1320.0, 0.20)]
GAP = 0.05
VOLUME = 0.45


def extended80(value):
    """The 80-bit IEEE extended number AIFF keeps its sample rate in."""
    if value == 0:
        return b"\0" * 10
    mantissa, exponent = math.frexp(value)  # value = mantissa * 2**exponent, 0.5 <= mantissa < 1
    return struct.pack(">HQ", exponent - 1 + 16383, int(mantissa * (1 << 64)))


def samples():
    out = []
    for index, (freq, length) in enumerate(CHIMES):
        count = int(RATE * length)
        for i in range(count):
            t = i / RATE
            edge = min(1.0, i / (RATE * 0.01))              # 10 ms attack
            decay = math.exp(-4.0 * i / count)              # fading ring
            out.append(int(32767 * VOLUME * edge * decay * math.sin(2 * math.pi * freq * t)))
        if index + 1 < len(CHIMES):
            out.extend([0] * int(RATE * GAP))
    return out


def aiff(frames):
    data = struct.pack(">%dh" % len(frames), *frames)
    comm = struct.pack(">hIh", 1, len(frames), 16) + extended80(RATE)
    ssnd = struct.pack(">II", 0, 0) + data
    chunks = b"COMM" + struct.pack(">I", len(comm)) + comm
    chunks += b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", 4 + len(chunks)) + b"AIFF" + chunks


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "resources", "AlertSoundBundle.bundle", "voicemail.aiff")
    if len(sys.argv) > 1:
        path = sys.argv[1]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(aiff(samples()))
    print(path)


if __name__ == "__main__":
    main()

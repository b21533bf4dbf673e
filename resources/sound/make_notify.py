#!/usr/bin/env python3
"""Writes Notify.wav, the alarm sound: a two-note chime (E6 then C6), each note
a sine with a softer octave above it, struck and fading out.
16-bit mono PCM at 22050 Hz, about 0.8 s. Run from this folder:

    python3 make_notify.py
"""
import math
import struct
import wave

RATE = 22050
NOTES = [(1318.51, 0.00), (1046.50, 0.28)]  # frequency in Hz, start in seconds
NOTE_LENGTH = 0.52
LENGTH = 0.82
VOLUME = 0.45


def sample(t):
    value = 0.0
    for frequency, start in NOTES:
        u = t - start
        if 0.0 <= u < NOTE_LENGTH:
            attack = min(1.0, u / 0.004)          # a short strike, no click
            decay = math.exp(-u * 6.0)
            tail = min(1.0, (NOTE_LENGTH - u) / 0.03)
            tone = math.sin(2 * math.pi * frequency * u) + 0.3 * math.sin(4 * math.pi * frequency * u)
            value += attack * decay * tail * tone / 1.3
    return value * VOLUME


def main():
    frames = bytearray()
    for i in range(int(RATE * LENGTH)):
        v = max(-1.0, min(1.0, sample(i / RATE)))
        frames += struct.pack('<h', int(v * 32767))
    with wave.open('Notify.wav', 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main()

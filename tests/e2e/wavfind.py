#!/usr/bin/env python3
"""Looks for a sound in a recording (mono 16-bit wave files as the audio library's file writer
and sound_to_wav leave them, at one sample rate) and prints where it starts best and how well
it matches there: "CORRELATION FRAME". The search covers starts from frame FROM for SECONDS;
only the sound's first second and a half needs to be in the recording. A coarse pass
correlates loudness per block of 256 frames, then a fine pass correlates the samples of the
sound's loudest stretch of 4096 frames at every frame around the best block. Other sounds
mixed in lower the value; a sound that played gives well above 0.5, none about 0.
    wavfind.py RECORDING SOUND FROM SECONDS"""
import sys

from wavfile import pearson, samples


BLOCK = 256
FINE = 4096

recording, rate = samples(sys.argv[1])
sound, sound_rate = samples(sys.argv[2])
if rate != sound_rate:
    sys.exit("the recording runs at %d Hz, the sound at %d Hz" % (rate, sound_rate))
start, span = max(0, int(sys.argv[3])), int(float(sys.argv[4]) * rate)
head = min(len(sound), rate * 3 // 2) // BLOCK


def loudness(values, first, blocks):
    return [sum(abs(v) for v in values[first + i * BLOCK:first + (i + 1) * BLOCK]) for i in range(blocks)]


sound_blocks = loudness(sound, 0, head)
lags = (min(span, len(recording) - start - head * BLOCK)) // BLOCK
if lags <= 0 or head == 0:
    print("0 -1")
    sys.exit(0)
recording_blocks = loudness(recording, start, lags + head)
best, best_lag = -2.0, 0
for lag in range(lags):
    value = pearson(recording_blocks[lag:lag + head], sound_blocks)
    if value > best:
        best, best_lag = value, lag

# The sound's loudest stretch within its head, then every frame around the best block.
loudest = max(range(max(1, (head * BLOCK - FINE) // BLOCK)), key=lambda i: sum(sound_blocks[i:i + FINE // BLOCK]))
piece = sound[loudest * BLOCK:loudest * BLOCK + FINE]
best, best_frame = -2.0, -1
centre = start + best_lag * BLOCK
for frame in range(max(0, centre - BLOCK), centre + BLOCK):
    at = frame + loudest * BLOCK
    if at + FINE > len(recording):
        break
    value = pearson(recording[at:at + FINE], piece)
    if value > best:
        best, best_frame = value, frame
print("%.3f %d" % (max(best, 0.0), best_frame))

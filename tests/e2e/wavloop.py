#!/usr/bin/env python3
"""Tells whether a looping sound played through a stretch of a recording: a loop repeats
itself sample for sample one loop length later, which the other sounds mixed in with it (each
started at its own moment) do not. Reads the recording (a mono 16-bit wave file as the audio
library's file writer leaves it, at the loop's sample rate) and the loop's own file, and prints
two correlations of the recording with itself over half a second, one loop length apart and
one loop length and a tenth of a second apart (the control: near 0 for every sound), for the
window that gives the highest first value among windows every quarter second over the two
loop lengths before frame END. A loop that played throughout gives a first value
of about its share of the power of all that played in the quietest of those windows.
    wavloop.py RECORDING LOOP END
With --frames, prints how many frames a wave file (also one still being written) holds:
    wavloop.py --frames FILE"""
import sys

from wavfile import pearson, samples


if len(sys.argv) == 3 and sys.argv[1] == "--frames":
    print(len(samples(sys.argv[2])[0]))
    sys.exit(0)

recording, rate = samples(sys.argv[1])
loop, loop_rate = samples(sys.argv[2])
if rate != loop_rate:
    sys.exit("the recording runs at %d Hz, the loop at %d Hz" % (rate, loop_rate))
end = min(int(sys.argv[3]), len(recording))
window = rate // 2
period = len(loop)


def correlation(stop, lag):
    start = stop - window - lag
    return pearson(recording[start:start + window], recording[start + lag:start + lag + window])


# Every quarter second back over two loop lengths: a thunder roll mixed in for a few seconds
# lowers the windows it covers, and the best window shows the loop.
stops = [stop for stop in range(end, end - 2 * period, -(rate // 4)) if stop - window - period - rate // 10 >= 0]
if not stops:
    sys.exit("the recording holds %d frames: too short for a loop of %d" % (end, period))
best = max(stops, key=lambda stop: correlation(stop, period))
print("%.3f %.3f" % (correlation(best, period), correlation(best, period + rate // 10)))

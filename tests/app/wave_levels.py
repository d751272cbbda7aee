"""Reads the float WAVE files that OpenAL Soft's wave backend writes, and measures their levels.

The files are WAVE_FORMAT_EXTENSIBLE with 32-bit float samples (Python's wave module refuses them), so the
RIFF chunks are read here directly.
"""
import array
import math
import struct
import sys

WAVE_FORMAT_IEEE_FLOAT = 3
WAVE_FORMAT_EXTENSIBLE = 0xFFFE


class Capture:
    def __init__(self, rate, channels, samples):
        self.rate = rate
        self.channels = channels
        self.samples = samples  # interleaved floats

    @property
    def frames(self):
        return len(self.samples) // self.channels

    def duration(self):
        return self.frames / self.rate

    def window(self, start, end):
        """The interleaved samples between two times in seconds, clamped to the capture."""
        first = max(0, min(self.frames, int(start * self.rate)))
        last = max(first, min(self.frames, int(end * self.rate)))
        return self.samples[first * self.channels:last * self.channels]

    def first_sound(self, threshold=1e-4):
        """Seconds to the first sample above the threshold, None when there is none."""
        for i, s in enumerate(self.samples):
            if abs(s) > threshold:
                return (i // self.channels) / self.rate
        return None


def read(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[0:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise ValueError(f'{path}: not a RIFF WAVE file')
    fmt = None
    payload = None
    offset = 12
    while offset + 8 <= len(data):
        chunk, size = struct.unpack_from('<4sI', data, offset)
        body = data[offset + 8:offset + 8 + size]
        if chunk == b'fmt ':
            fmt = body
        elif chunk == b'data':
            payload = body
        offset += 8 + size + (size & 1)
    if fmt is None or payload is None:
        raise ValueError(f'{path}: no fmt or data chunk')
    tag, channels, rate, _, _, bits = struct.unpack_from('<HHIIHH', fmt, 0)
    if tag == WAVE_FORMAT_EXTENSIBLE:
        # The sub-format GUID starts with the format tag.
        tag = struct.unpack_from('<H', fmt, 24)[0]
    if tag != WAVE_FORMAT_IEEE_FLOAT or bits != 32:
        raise ValueError(f'{path}: expected 32-bit float samples, got format {tag} with {bits} bits')
    samples = array.array('f')
    samples.frombytes(payload[:len(payload) // 4 * 4])
    if sys.byteorder != 'little':
        samples.byteswap()
    return Capture(rate, channels, samples)


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def mean(samples):
    return sum(samples) / len(samples) if samples else 0.0


def hiss(samples, channels):
    """RMS of the first channel's sample-to-sample steps: high for noise, low for the music's tones."""
    x = samples[0::channels]
    if len(x) < 2:
        return 0.0
    return math.sqrt(sum((x[i] - x[i - 1]) ** 2 for i in range(1, len(x))) / (len(x) - 1))


def hiss_envelope(capture, start, end, step=0.002):
    """(time, hiss) of successive windows of `step` seconds between two capture times."""
    out = []
    t = start
    while t + step <= end:
        out.append((t, hiss(capture.window(t, t + step), capture.channels)))
        t += step
    return out


def ramp(envelope, low, high):
    """Seconds the envelope takes to go from `low` to `high` (either way), or None when it never does."""
    rising = high > low
    begun = None
    for t, h in envelope:
        if (h <= low) if rising else (h >= low):
            begun = t
        elif begun is not None and ((h >= high) if rising else (h <= high)):
            return t - begun
    return None

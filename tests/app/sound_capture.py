"""One self-played order heard through OpenAL Soft's wave backend, with music and sounds on and with both off.

With sound on, the whole order sounds at about -16 LUFS integrated (ffmpeg's ebur128 filter), the chime
stands at least 6 LU above the music around it, the capture hisses while the knife cuts, well above the
music alone, the hiss fades in and out over milliseconds instead of switching on and off (no click), and
every sound is clean (peaks below full scale, no offset); with both switches off it is silent from start
to end. The game logs
each start and stop of a sound at debug level with its time, which places the sounds in the capture.

usage: sound_capture.py LAPIDARY WORK_DIR
"""
import os
import re
import shutil
import statistics
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wave_levels  # noqa: E402

# An order graded Great, so that the chime rings.
PLAY = ['--headless', '--autoplay', '--orders', '1', '--seed', '1']
ARGS = PLAY + ['--audio', 'openal']
EVENT = re.compile(r'audio: (\w+) (plays|stops) at ([0-9.e+-]+) s')
# the one-shots, seconds
LENGTHS = {'click': 0.06, 'coin': 0.75, 'chime': 3.8, 'snap': 0.09, 'turn': 0.28, 'tick': 0.06, 'confetti': 0.9,
           'clink': 0.8, 'glint': 1.2}


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def start(lapidary, folder, data):
    os.makedirs(folder, exist_ok=True)
    conf = os.path.join(folder, 'alsoft.conf')
    capture = os.path.join(folder, 'capture.wav')
    with open(conf, 'w') as f:
        f.write(f'[general]\ndrivers=wave\n[wave]\nfile={capture}\n')
    env = dict(os.environ, ALSOFT_CONF=conf, ALSOFT_DRIVERS='wave', LAPIDARY_LOG='debug')
    process = subprocess.Popen([lapidary] + ARGS + ['--data-dir', data], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    return process, capture


def finish(name, process):
    out, err = process.communicate(timeout=600)
    if process.returncode != 0:
        fail(f'{name}: lapidary exited with {process.returncode}\n{out}\n{err}')
    if 'no audio device' in err:
        fail(f'{name}: OpenAL opened no device under the wave backend\n{err}')
    return out, err


def events(log):
    return [(m.group(1), m.group(2), float(m.group(3))) for m in map(EVENT.search, log.splitlines()) if m]


def intervals(found, clip):
    """(start, end) of every play of `clip`, in the game's audio time."""
    spans = []
    begun = None
    for name, kind, time in found:
        if name != clip:
            continue
        if kind == 'plays':
            if clip in LENGTHS:
                spans.append((time, time + LENGTHS[clip]))
            else:
                begun = time
        elif begun is not None:
            spans.append((begun, time))
            begun = None
    if begun is not None:
        spans.append((begun, float('inf')))
    return spans


def levels(capture, spans, offset):
    samples = []
    for a, b in spans:
        samples.extend(capture.window(a + offset, b + offset))
    return wave_levels.rms(samples), wave_levels.peak(samples)


def ebur128(path):
    """The integrated loudness (LUFS) and the momentary loudness every 100 ms, [(seconds, LUFS)]."""
    run = subprocess.run(['ffmpeg', '-hide_banner', '-nostats', '-i', path, '-af', 'ebur128', '-f', 'null', '-'],
                         capture_output=True, text=True, check=True)
    momentary = [(float(m.group(1)), float(m.group(2)))
                 for m in re.finditer(r't:\s*([0-9.]+)\s+TARGET:\S+ LUFS\s+M:\s*(-?[0-9.]+)', run.stderr)]
    summary = re.search(r'Integrated loudness:\s*I:\s*(-?[0-9.]+) LUFS', run.stderr)
    if summary is None or not momentary:
        fail(f'ffmpeg ebur128 gave no loudness for {path}\n{run.stderr[-2000:]}')
    return float(summary.group(1)), momentary


def switched(lapidary, data, switches):
    """A first launch stores the defaults, then the switches are set in the store."""
    subprocess.run([lapidary, '--headless', '--frames', '1', '--data-dir', data], check=True, capture_output=True)
    with sqlite3.connect(os.path.join(data, 'prefs.sqlite')) as db:
        for key, value in switches.items():
            if db.execute("UPDATE prefs SET value = ? WHERE key = ?", (value, key)).rowcount != 1:
                fail(f'the first launch stored no {key}')


def placed(name, wav, err):
    """The capture, the game's audio events and the capture's offset from the game's audio time."""
    capture = wave_levels.read(wav)
    found = events(err)
    music = intervals(found, 'music')
    if not music:
        fail(f'{name}: the log shows no music\n{err}')
    first = capture.first_sound()
    if first is None:
        fail(f'{name}: the capture is silent')
    # The music starts the capture's sound: it places the game's audio time in the capture.
    return capture, found, first - music[0][0]


def main():
    lapidary, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    on_data = os.path.join(work, 'on', 'data')
    music_data = os.path.join(work, 'music', 'data')
    off_data = os.path.join(work, 'off', 'data')
    switched(lapidary, music_data, {'soundEnabled': 0})
    switched(lapidary, off_data, {'soundEnabled': 0, 'musicEnabled': 0})

    # The three orders play in real time, side by side: everything on, the music alone, nothing.
    on, on_wav = start(lapidary, os.path.join(work, 'on'), on_data)
    alone, music_wav = start(lapidary, os.path.join(work, 'music'), music_data)
    off, off_wav = start(lapidary, os.path.join(work, 'off'), off_data)
    on_out, on_err = finish('sound on', on)
    music_out, music_err = finish('music alone', alone)
    off_out, _ = finish('sound off', off)

    # The same order played silently and as fast as it goes.
    silent_data = os.path.join(work, 'silent', 'data')
    switched(lapidary, silent_data, {})
    first_line = subprocess.run([lapidary] + PLAY + ['--data-dir', silent_data], check=True, capture_output=True,
                                text=True).stdout
    if on_out != first_line:
        fail(f'with sound the seeded order printed\n{on_out}instead of\n{first_line}')
    # The switches change what is heard, never the play.
    for name, out in (('music alone', music_out), ('sound off', off_out)):
        if out != on_out:
            fail(f'{name}: the seeded order printed\n{out}where it printed with sound\n{on_out}')

    # Sound off: silence, all through a capture as long as the order.
    silent = wave_levels.read(off_wav)
    print(f'sound off: {silent.duration():.1f} s captured, peak {wave_levels.peak(silent.samples):.3g}')
    if silent.duration() < 10:
        fail('sound off: the capture is shorter than an order')
    if wave_levels.peak(silent.samples) != 0:
        fail('sound off: the capture is not silent')

    # Sound on, beside the same order with only the music on (the same game time, its own capture).
    capture, found, offset = placed('sound on', on_wav, on_err)
    alone_capture, alone_found, alone_offset = placed('music alone', music_wav, music_err)
    music = intervals(found, 'music')
    grinds = [(a + 0.05, b) for a, b in intervals(found, 'grind') if b - a > 0.15]
    if not grinds:
        fail(f'sound on: the log shows no grinding\n{on_err}')
    end = min(capture.duration() - offset, alone_capture.duration() - alone_offset, music[0][1])
    music_only = [(t, t + 0.5) for t in [music[0][0] + 1 + 0.5 * i for i in range(int(2 * end))]
                  if t + 0.5 < end]

    def alone_levels(spans):
        samples = []
        for a, b in spans:
            samples.extend(alone_capture.window(a + alone_offset, b + alone_offset))
        return wave_levels.rms(samples), wave_levels.peak(samples)

    report = {'music alone': alone_levels(music_only)}
    for clip in ('grind', 'click', 'coin', 'chime'):
        spans = grinds if clip == 'grind' else intervals(found, clip)
        if spans:
            report[clip + ' (over the music)'] = levels(capture, spans, offset)
    for name, (r, p) in report.items():
        print(f'sound on: {name}: RMS {r:.4f}, peak {p:.4f}')

    channels = [capture.samples[c::capture.channels] for c in range(capture.channels)]
    whole_peak = wave_levels.peak(capture.samples)
    offsets = [wave_levels.mean(c) for c in channels]
    print(f'sound on: {capture.duration():.1f} s at {capture.rate} Hz, {capture.channels} channels, '
          f'peak {whole_peak:.4f}, mean per channel ' + ', '.join(f'{m:.2e}' for m in offsets))
    if whole_peak >= 1.0:
        fail('sound on: the mix clips')
    # The music's loop starts on a sounding sample (its seam): it must rise from silence, not click in.
    onset = wave_levels.peak(capture.window(capture.first_sound(), capture.first_sound() + 0.002))
    print(f'sound on: the first 2 ms of sound peak at {onset:.4f}')
    if onset > 0.025:
        fail(f'sound on: the music starts with a step to {onset:.3f}')
    if any(abs(m) > 1e-3 for m in offsets):
        fail('sound on: the mix carries an offset')

    # Loudness, as a player hears it: integrated over the order, and momentary (400 ms) for the chime.
    loudness, momentary = ebur128(on_wav)
    print(f'sound on: integrated loudness {loudness:.1f} LUFS')
    if not -18 <= loudness <= -14:
        fail(f'sound on: the order sounds at {loudness:.1f} LUFS, not -16 +-2')
    chimes = intervals(found, 'chime')
    if not chimes:
        fail('sound on: the order was scored without the chime')
    _, alone_momentary = ebur128(music_wav)
    alone_chimes = intervals(alone_found, 'chime')
    if len(alone_chimes) != len(chimes):
        fail('music alone: the order was scored without the (muted) chime')
    for (a, _), (b, _) in zip(chimes, alone_chimes):
        # The music in the two seconds before the chime and while it rings, heard in the run without it
        # (its chime muted at about the same moment).
        around = [m for t, m in alone_momentary if b - 2 <= t - alone_offset <= b + 1.2]
        ringing = [m for t, m in momentary if a + 0.3 <= t - offset <= a + 1.2]
        if not around or not ringing:
            fail(f'sound on: no music around the chime at {a:.2f} s to compare it with')
        music_level, chime_level = statistics.median(around), max(ringing)
        print(f'sound on: chime at {a:.2f} s: {chime_level:.1f} LUFS momentary over music at '
              f'{music_level:.1f} LUFS: {chime_level - music_level:.1f} LU above')
        if chime_level - music_level < 6:
            fail(f'sound on: the chime is only {chime_level - music_level:.1f} LU above the music')

    music_rms = report['music alone'][0]
    if not music_only or music_rms < 0.005:
        fail('sound on: the music is missing')
    # The grinding is a hiss over the music's tones: the sample-to-sample steps tell it apart.
    music_hiss = max(wave_levels.hiss(alone_capture.window(a + alone_offset, b + alone_offset),
                                      alone_capture.channels) for a, b in music_only)
    quiet = []
    for a, b in grinds:
        h = wave_levels.hiss(capture.window(a + offset, b + offset), capture.channels)
        # Against the music of the same moment (the same music plays at the same time in both runs): 2.5
        # times its hiss, 8 dB, is plainly heard over it.
        under = wave_levels.hiss(alone_capture.window(a + alone_offset, b + alone_offset), alone_capture.channels)
        if h < 2.5 * under:
            quiet.append(f'{a:.2f}-{b:.2f} s: {h:.4f} over {under:.4f}')
    if quiet:
        fail(f'sound on: the knife cuts without grinding (hiss of the music alone {music_hiss:.4f}): ' +
             '; '.join(quiet))
    print(f'sound on: {len(grinds)} strokes, each grinding (hiss {music_hiss:.4f} for the music alone)')

    # The grinding starts and stops ramp: the hiss takes several milliseconds between a tenth and a half of
    # its level next to it, where a sound switched on or off does it within a 2 ms window or two. One
    # window of noise can make a ramp look short, so only a share of short ones tells a switch.
    ramps = {'start': [], 'stop': []}
    for a, b in intervals(found, 'grind'):
        if b - a < 0.2 or b == float('inf'):
            continue
        for what, start_at, rising in (('start', a - 0.05, True), ('stop', b - 0.12, False)):
            envelope = wave_levels.hiss_envelope(capture, start_at + offset, start_at + offset + 0.17)
            # The music's own hiss at that moment is the floor the ramp starts from or ends on.
            floor = statistics.median(h for _, h in wave_levels.hiss_envelope(
                alone_capture, start_at + alone_offset, start_at + alone_offset + 0.17))
            top = max(h for _, h in envelope)
            if top < 4 * floor:
                continue
            low, high = max(0.1 * top, 2 * floor), 0.5 * top
            took = wave_levels.ramp(envelope, low, high) if rising else wave_levels.ramp(envelope, high, low)
            if took is not None:
                ramps[what].append(took)
    for what, times in ramps.items():
        if not times:
            fail(f'sound on: no {what} of the grinding could be measured')
        short = [t for t in times if t < 0.005]
        print(f'sound on: {len(times)} grinding {what}s, ramps of {min(times) * 1000:.0f} to '
              f'{max(times) * 1000:.0f} ms, {len(short)} under 5 ms')
        if len(short) >= max(2, len(times) / 4):
            fail(f'sound on: the grinding switches on or off with a click: {len(short)} of {len(times)} '
                 f'{what}s within 5 ms')


if __name__ == '__main__':
    main()

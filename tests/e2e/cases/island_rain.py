"""The rain save, a shower at full strength with the sound on: drops fall across the whole view
and move from one screenshot to the next, and the rain's loop plays throughout (heard through
the audio library's file writer, in one channel at the rate of the rain's own file, so that its
loop comes out sample for sample).
    island_rain.py GAME XCLOSE DATA SAVE"""
import os
import subprocess
import wave

import e2elib
from island import Island, CREAM

here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
with e2elib.Run("island rain", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), sfx="yes")
    s, h, view_w = isl.s, isl.h, isl.view_w
    rain_wav = run.path("data/sfx/rain.wav")
    # The map's ambience (wind, waves, birds, insects, gulls) plays over the rain; this run
    # listens to the rain's loop alone, so the ambience's files stay out of its data.
    for name in os.listdir(run.path("data/sfx")):
        if name.startswith(("wind", "wavecrush", "birds", "cricketfrogs", "seagull", "cave", "insects")):
            os.remove(run.path(os.path.join("data/sfx", name)))
    rate = wave.open(rain_wav).getframerate()
    with open(run.path("alsoft.conf"), "w") as f:
        f.write("\n".join(["[general]", "drivers = wave", "frequency = %d" % rate, "channels = mono",
                           "sample-type = int16", "output-limiter = false", "dither = false", "[wave]",
                           "file = %s" % run.path("sound.wav")]) + "\n")
    os.environ.update(ALSOFT_DRIVERS="wave", ALSOFT_CONF=run.path("alsoft.conf"))
    isl.load()
    isl.wait_map()
    # Drops fall across the view: in four bands, one in the middle of each quarter from top to
    # bottom, 40s or more pixels of the light colour are new since the screenshot before in
    # three screenshots at least (a thunder flash makes one screenshot and the next look moved).
    quarter, band = (h - 32 * s) // 4, 24 * s
    bands = [(CREAM, (0, 16 * s + i * quarter + (quarter - band) // 2, view_w, band)) for i in range(4)]
    least = 40 * s
    run.watch("no rain falls across the view (new light pixels of four bands, top to bottom)", bands,
              lambda rows: all(sum(1 for r in rows[1:] if r[i] >= least) >= 3 for i in range(4)),
              moved=True, min_shots=4, name="fall")

    # The loop started with the reading; once the writer holds two loops and a second and a
    # half more, the stretch is compared with itself one loop earlier.
    def frames(path):
        done = subprocess.run(["python3", os.path.join(here, "wavloop.py"), "--frames", path], capture_output=True,
                              text=True)
        return int(done.stdout.strip() or 0) if done.returncode == 0 else 0
    loop = frames(rain_wav)
    needed = frames(run.path("sound.wav")) + 2 * loop + rate * 3 // 2
    run.wait("the sound writer holding %d frames" % needed, lambda: frames(run.path("sound.wav")) >= needed,
             seen=lambda: "%d frames" % frames(run.path("sound.wav")))
    heard = frames(run.path("sound.wav"))
    done = subprocess.run(["python3", os.path.join(here, "wavloop.py"), run.path("sound.wav"), rain_wav, str(heard)],
                          capture_output=True, text=True)
    looped, control = (float(v) for v in done.stdout.split())
    if not (looped >= 0.5 and looped >= 4 * abs(control)):
        run.fail("the rain's loop did not play throughout: correlation %g one loop apart, %g off it" % (looped, control))
    run.close()

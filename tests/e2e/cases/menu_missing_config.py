"""A first run without conf.dat starts from the defaults and keeps what the options change.
    menu_missing_config.py GAME XCLOSE DATA"""
import os

import e2elib
from titlescreen import Title

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu missing_config") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    os.remove(title.conf)
    title.start()
    title.wait_menu()
    title.open_options()
    # The defaults have sound effects on; the box turns them off.
    title.wait_box("sfxCB", "the sound-effects box is empty on a first run", empty=False)
    title.click_box("sfxCB", "the sound-effects box did not change")
    title.wait_box("sfxCB", "the sound-effects box did not clear", empty=True)
    title.close_options()
    title.wait_menu()
    title.exit()
    conf = open(title.conf).read().split()
    if "sfx=no" not in conf:
        run.fail("conf.dat lacks sfx=no: %s" % " ".join(conf))
    if len(conf) != 16:
        run.fail("conf.dat does not hold every setting: %s" % " ".join(conf))

    # The next start reads the file the first one wrote, and keeps the change.
    title.start()
    title.wait_menu()
    if run.lines(r"^\(Config\)"):
        run.fail("the written settings were not read back")
    title.open_options()
    title.wait_box("sfxCB", "the sound-effects box is ticked after the restart", empty=True)
    title.wait_box("musCB", "the music box lost its tick", empty=False)
    run.close()

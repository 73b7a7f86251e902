"""The pointer and the keyboard driven through the X server's test extension, on the one
connection the screenshots use: the runs move, click and type many times, and a program
started for each (xdotool) cost more processor time than the game's own frames in between.
The commands and key names are xdotool's, so a case can say what it would type there."""
import ctypes
import ctypes.util
import time

import xgrab

# Between a press and its release, and between the keys of a sequence, as xdotool waits.
_PRESS_MS = 12
# xdotool's names of the modifiers in a chord such as ctrl+s.
_MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L",
              "super": "Super_L", "meta": "Meta_L"}
# Keysym names of the characters typed that are not their own names.
_CHARACTERS = {" ": "space", "_": "underscore", "-": "minus", ".": "period", ",": "comma", "+": "plus",
               "'": "apostrophe", "/": "slash", ":": "colon"}


class InputFailed(Exception):
    """The server cannot send what was asked (an unknown key, no test extension)."""


class _Input:
    def __init__(self, connection):
        self.connection = connection
        x = connection.x
        t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        for name in ("XTestFakeMotionEvent", "XTestFakeButtonEvent", "XTestFakeKeyEvent"):
            getattr(t, name).restype = ctypes.c_int
        t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
        x.XKeycodeToKeysym.restype = ctypes.c_ulong
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.x, self.t = x, t

    def sync(self):
        self.x.XSync(self.connection.display, 0)

    def move(self, window, x, y):
        display = self.connection.display
        root = self.x.XDefaultRootWindow(display)
        at_x, at_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.x.XTranslateCoordinates(display, window, root, int(x), int(y), ctypes.byref(at_x),
                                            ctypes.byref(at_y), ctypes.byref(child)):
            raise InputFailed("window 0x%x is not on the screen" % window)
        self.t.XTestFakeMotionEvent(display, -1, at_x.value, at_y.value, 0)
        self.sync()

    def button(self, button, down):
        self.t.XTestFakeButtonEvent(self.connection.display, int(button), 1 if down else 0, 0)
        self.sync()

    def click(self, button):
        self.button(button, True)
        time.sleep(_PRESS_MS / 1000)
        self.button(button, False)

    def _keycode(self, name):
        """The key code of the keysym NAME and whether Shift gives it on that key."""
        keysym = self.x.XStringToKeysym(name.encode())
        if not keysym:
            raise InputFailed("no key is named %r" % name)
        code = self.x.XKeysymToKeycode(self.connection.display, keysym)
        if not code:
            raise InputFailed("the keyboard has no key for %r" % name)
        shifted = self.x.XKeycodeToKeysym(self.connection.display, code, 0) != keysym and \
            self.x.XKeycodeToKeysym(self.connection.display, code, 1) == keysym
        return code, shifted

    def _chord(self, chord):
        """The key codes of a chord such as ctrl+s, the modifiers first."""
        codes = []
        for part in chord.split("+") if chord != "+" else ["plus"]:
            code, shifted = self._keycode(_MODIFIERS.get(part.lower(), part))
            if shifted:
                codes.append(self._keycode("Shift_L")[0])
            codes.append(code)
        return codes

    def keys(self, codes, down):
        for code in (codes if down else reversed(codes)):
            self.t.XTestFakeKeyEvent(self.connection.display, code, 1 if down else 0, 0)
        self.sync()

    def key(self, chord, down=None):
        codes = self._chord(chord)
        if down is None:
            self.keys(codes, True)
            time.sleep(_PRESS_MS / 1000)
            self.keys(codes, False)
        else:
            self.keys(codes, down)

    def type(self, text, delay_ms):
        for character in text:
            self.key(_CHARACTERS.get(character, character))
            time.sleep(delay_ms / 1000)


_inputs = {}


def run(args):
    """Does what `xdotool ARGS...` would (mousemove --window, click, mousedown, mouseup, key,
    keydown, keyup, type --delay) on the display's connection and returns True; returns False
    for a command it does not know, which the caller then leaves to xdotool."""
    args = [str(a) for a in args]
    connection = xgrab.connection()
    found = _inputs.get(id(connection))
    if found is None or found.connection is not connection:
        found = _inputs[id(connection)] = _Input(connection)
    command, rest = args[0], args[1:]
    if command == "mousemove" and len(rest) == 4 and rest[0] == "--window":
        found.move(int(rest[1], 0), int(rest[2]), int(rest[3]))
    elif command == "click" and len(rest) == 1:
        found.click(rest[0])
    elif command in ("mousedown", "mouseup") and len(rest) == 1:
        found.button(rest[0], command == "mousedown")
    elif command == "key" and rest and not rest[0].startswith("-"):
        for i, chord in enumerate(rest):
            if i:
                time.sleep(_PRESS_MS / 1000)
            found.key(chord)
    elif command in ("keydown", "keyup") and len(rest) == 1:
        found.key(rest[0], command == "keydown")
    elif command == "type" and len(rest) == 3 and rest[0] == "--delay":
        found.type(rest[2], int(rest[1]))
    else:
        return False
    return True

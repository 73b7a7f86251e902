"""A window's screenshot read straight from the X server (XGetImage through the X library), as
the bytes of an xwd file: the runs look many times a second, and a program started for each
look cost several times the look itself, with a dozen runs side by side."""
import ctypes
import ctypes.util
import os
import struct

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class _XImage(ctypes.Structure):
    # The leading fields of the X library's XImage, as far as the masks.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_errors = [0]


# The library's own handler ends the process on an error (a window not mapped yet): here an
# error only fails that look, and the caller looks again.
@_ERROR_HANDLER
def _on_error(display, event):
    _errors[0] += 1
    return 0


class GrabFailed(Exception):
    """The window could not be read (not mapped yet, or gone)."""


class _Connection:
    def __init__(self, name):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        x.XSetErrorHandler.restype = ctypes.c_void_p
        self.x = x
        x.XSetErrorHandler(_on_error)
        self.display = x.XOpenDisplay(name.encode())
        if not self.display:
            raise GrabFailed("cannot open the X display %s" % name)

    def close(self):
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay(self.display)
        self.display = None

    def grab(self, window, rect=None):
        x, display = self.x, self.display
        errors = _errors[0]
        root, at_x, at_y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not x.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(at_x), ctypes.byref(at_y),
                              ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth)):
            x.XSync(display, 0)
            raise GrabFailed("window 0x%x has no geometry" % window)
        left, top, right, bottom = 0, 0, width.value, height.value
        if rect is not None:
            left, top = max(0, int(rect[0])), max(0, int(rect[1]))
            right, bottom = min(right, int(rect[0] + rect[2])), min(bottom, int(rect[1] + rect[3]))
            if right <= left or bottom <= top:
                raise GrabFailed("%s lies outside window 0x%x" % (list(rect), window))
        pointer = x.XGetImage(display, window, left, top, right - left, bottom - top, _ALL_PLANES, _ZPIXMAP)
        x.XSync(display, 0)
        if not pointer or _errors[0] != errors:
            raise GrabFailed("window 0x%x could not be read (not shown yet?)" % window)
        image = pointer.contents
        try:
            pixels = ctypes.string_at(image.data, image.bytes_per_line * image.height)
            header = struct.pack(">25I", 100 + 1, 7, _ZPIXMAP, image.depth, image.width, image.height, 0,
                                 image.byte_order, image.bitmap_unit, image.bitmap_bit_order, image.bitmap_pad,
                                 image.bits_per_pixel, image.bytes_per_line, 4, image.red_mask, image.green_mask,
                                 image.blue_mask, 8, 0, 0, image.width, image.height, 0, 0, 0) + b"\0"
        finally:
            # XDestroyImage frees the pixels and the structure, both allocated by the library.
            x.XFree(image.data)
            x.XFree(pointer)
        return header + pixels


_connections = {}


def forget(display_name):
    """Closes the connection to a display whose server is about to end. A later server may get
    the same number, and the X library ends the whole process on the first request that meets
    the old server's closed socket."""
    connection = _connections.pop(display_name, None)
    if connection is not None:
        connection.close()


def grab(window, display_name=None, rect=None):
    """The window's (an id, as a number or text) picture as xwd bytes, or only the part of it
    in RECT (x, y, w, h; the picture's origin is then RECT's corner); raises GrabFailed when it
    cannot be read. One connection per display serves every look."""
    name = display_name or os.environ.get("DISPLAY", "")
    connection = _connections.get(name)
    if connection is None:
        connection = _connections[name] = _Connection(name)
    return connection.grab(int(window, 0) if isinstance(window, str) else int(window), rect)

#pragma once
// Reader of the interface layout files, data/interfaces/<name>.gui: blocks of key lines, each
// "begin <type>" ... "end" building one widget through the GUI's factories.
#include <istream>
#include <string>

namespace gui {
class Window;
}

namespace game {

class GUI;

// The most column widths a table block can hold.
constexpr int kLayoutMaxColumns = 16;
// The most placeholder rows a list block may ask for; more would only stall the reader.
constexpr int kLayoutMaxDebugRows = 1000;
// Every number of a layout file is limited to this magnitude, so no later product of two
// numbers can overflow.
constexpr int kLayoutMaxNumber = 1000000;
// Sizes, positions and offsets of a layout, in screen pixels, are held within this magnitude:
// twice the widest screen made today (7680), room for any window that can still be seen
// in part, while a frame, grid or list of that size is still drawn and laid out at once.
constexpr int kLayoutMaxExtent = 16384;

// Reads a layout from a stream, attaching its widgets as the file says. Returns the first
// window built, or null when there is none. Bytes that are not text refuse the whole layout
// before anything is built; the refusal, and a layout without a single block, is reported in
// one line naming the source.
gui::Window* readLayout(GUI& gui, std::istream& in, const std::string& source = "(stream)");

// Whether an interface name (of a layout or a scripted interface) stays inside the interface
// folder: not empty, not absolute, without a ".." part.
bool isInterfaceName(const std::string& name);

// The path of a layout by name, or "" for a name that could leave the layout folder.
std::string layoutPath(const std::string& name);

} // namespace game

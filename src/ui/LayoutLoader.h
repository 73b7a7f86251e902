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
// Every number of a layout file is limited to this magnitude, so no size or position can
// overflow when it is scaled or multiplied.
constexpr int kLayoutMaxNumber = 1000000;

// Reads a layout from a stream, attaching its widgets as the file says. Returns the first
// window built, or null when there is none.
gui::Window* readLayout(GUI& gui, std::istream& in);

// Whether an interface name (of a layout or a scripted interface) stays inside the interface
// folder: not empty, not absolute, without a ".." part.
bool isInterfaceName(const std::string& name);

// The path of a layout by name, or "" for a name that could leave the layout folder.
std::string layoutPath(const std::string& name);

} // namespace game

#pragma once
// Formatting with texts that come from outside the code. A translated text used as a printf
// format could ask for other arguments than the code passes (a %s where an int is passed,
// one conversion too many, a %n); that would read garbage or crash. Such a text is checked
// against the kinds of arguments the code passes before it is used, and a text that does
// not match is replaced by the English one.
#include <string>

namespace game {

// Whether the conversions of `format` are, in order, exactly `kinds`: 'd' an int
// (%d %i %u %x %X %o %c, optionally with h or hh), 'f' a double (%f %F %e %E %g %G %a %A,
// optionally with l), 's' a C string (%s). "%%" is literal text. Positional arguments, '*',
// %n, %p, other length modifiers and widths or precisions above 255 never match.
bool formatMatches(const char* format, const char* kinds);

// Formats `format` with the arguments when it matches `kinds`; otherwise `fallback`, which
// must match (it is checked too, and a mismatch gives ""). Results are cut at 2047 bytes.
std::string formatChecked(const std::string& format, const char* fallback, const char* kinds, ...);

// The English text of a key from data/localization/en/strings.dat, read once it is
// found; "" when the key is not there.
std::string englishText(const std::string& key);

// translate(key) used as a format: falls back to the English text of the key when the
// translation does not match `kinds`. Prints one line when neither matches and gives "".
std::string formatTranslated(const std::string& key, const char* kinds, ...);

} // namespace game

#pragma once
// Byte-string, UTF-8 and 16-bit wide-text helpers. Stateless; any thread may call them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace game {

using WideString = std::u16string;

int utf8Encode(uint32_t codePoint, char out[4]);
int utf8SequenceLength(const char* lead);
// Decodes one sequence. A sequence cut short by the terminating NUL yields 0 and a
// length that stops right before the NUL, so a caller stepping by it never passes the end.
uint32_t utf8Decode(const char* sequence, int* length = nullptr);
uint32_t utf8CharAt(const std::string& text, size_t index);
size_t utf8Length(const std::string& text);
size_t utf8CharCount(const std::string& text);

// printf-style formatting into a 2048-byte buffer: the result never exceeds 2047 bytes.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string trim(const std::string& text);
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string substrWrapped(const std::string& text, size_t position, size_t count);
std::string fileBaseName(const std::string& path, const std::string& suffix = "");
std::string parentDirectory(const std::string& path);
std::vector<std::string> split(const std::string& text, const std::string& separator);
void splitString(const std::string& separator, const std::string& text, std::vector<std::string>& list);
std::string replaceChar(const std::string& text, char byte, char replacement);
std::string replaceString(const std::string& text, const std::string& search,
                          const std::string& replacement, int count);
std::string wideToUtf8(const WideString& wide);
WideString utf8ToWide(const std::string& text);
std::string utf8ToLower(const std::string& text);

// Where bytes read from a data file stop being text: the offset of the first control character
// other than tab, line feed and carriage return, or of the first byte that does not begin or
// continue a well-formed UTF-8 sequence; npos when all of it is text.
size_t findNonText(const std::string& bytes);
// The byte at an offset and the line it stands on, for a diagnostic: "byte 0x8F on line 3".
std::string describeByteAt(const std::string& bytes, size_t offset);
// Reads the rest of a data file that must be text. False when a byte is not text; `refusal` then
// says which ("byte 0x8F on line 3") for the caller's one diagnostic line.
bool readWholeText(std::istream& in, std::string& content, std::string& refusal);
std::string utf8ToUpper(const std::string& text);

} // namespace game

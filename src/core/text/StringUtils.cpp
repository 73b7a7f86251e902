/*
 * Works on strings as raw bytes or as UTF-8 sequences, and tells whether a file's bytes are text
 * at all. The UTF-8 walkers that step by utf8Decode go by the lead byte alone; the decoder does
 * not check the bytes after it, apart from the terminating NUL. The strict check is separate:
 * readWholeText runs findNonText over the whole content and has describeByteAt word the refusal.
 * The walkers read through c_str(), so they end at the first NUL byte in the text.
 */
#include "core/text/StringUtils.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <istream>
#include <iterator>

namespace game {

namespace {

// What the prefix bits of an n-byte sequence add to the plain sum v = v * 64 + byte.
const uint32_t kDecodeOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                    0x03C82080u, 0xFA082080u, 0x82082080u};

// isspace() depends on the locale from 0x80 up; the limit keeps trimming from cutting into a UTF-8
// sequence.
bool isBlank(unsigned char c) { return c < 0x80 && std::isspace(c); }

template <typename Fn>
std::string mapAsciiCase(const std::string& text, Fn fn) {
    std::string out;
    const char* p = text.c_str();
    while (*p) {
        int len = 0;
        uint32_t cp = utf8Decode(p, &len);
        if (len <= 0) break;
        if (cp < 128) cp = static_cast<uint32_t>(fn(static_cast<int>(cp)));
        char buf[4];
        out.append(buf, utf8Encode(cp, buf));
        p += len;
    }
    return out;
}

} // namespace

// Returns the number of bytes written and adds no NUL. U+00E9 gives two: 0xC0 | 3 = 0xC3 and 0x80
// | 0x29 = 0xA9.
int utf8Encode(uint32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    // Replaced before the three-byte branch, so a value out of range comes out as the three bytes
    // of U+FFFD.
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

int utf8SequenceLength(const char* lead) {
    unsigned char c = static_cast<unsigned char>(*lead);
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    if (c < 0xFC) return 5;
    return 6;
}

uint32_t utf8Decode(const char* sequence, int* length) {
    int n = utf8SequenceLength(sequence);
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(sequence[i]);
        if (c == 0) {
            // Cut short by the end of the text: never step over the NUL.
            if (length) *length = i;
            return 0;
        }
        v = v * 64u + c;
    }
    if (length) *length = n;
    // For 0xC3 0xA9 the sum is 195 * 64 + 169 = 12649, and less 0x3080 (12416) that is 233,
    // U+00E9.
    return v - kDecodeOffsets[n - 1];
}

uint32_t utf8CharAt(const std::string& text, size_t index) {
    const char* p = text.c_str();
    for (size_t i = 0; i < index && *p; ++i) {
        int len = 0;
        utf8Decode(p, &len);
        if (len <= 0) return 0;
        p += len;
    }
    if (!*p) return 0;
    return utf8Decode(p);
}

size_t utf8Length(const std::string& text) {
    const char* p = text.c_str();
    size_t count = 0;
    while (*p) {
        int len = 0;
        utf8Decode(p, &len);
        ++count;
        if (len <= 0) break;
        p += len;
    }
    return count;
}

// Counts two neighbouring bytes with the high bit set as one character, whatever their lead says.
// A three-byte character followed by 'a' therefore counts as two before the 'a', where utf8Length
// counts one.
size_t utf8CharCount(const std::string& text) {
    size_t count = 0;
    const char* p = text.c_str();
    while (*p) {
        if ((static_cast<unsigned char>(p[0]) & 0x80) && (static_cast<unsigned char>(p[1]) & 0x80))
            p += 2;
        else
            p += 1;
        ++count;
    }
    return count;
}

std::string formatString(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    return std::string(buffer);
}

std::string trimLeft(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

std::string trimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && isBlank(static_cast<unsigned char>(text[n - 1]))) --n;
    return text.substr(0, n);
}

std::string trim(const std::string& text) { return trimLeft(trimRight(text)); }

// Position and count are bytes. A position past the end wraps: 4 in "abc" becomes 1 and gives
// "bc". The empty text returns first, since the modulo would divide by zero.
std::string substrWrapped(const std::string& text, size_t position, size_t count) {
    if (text.empty()) return std::string();
    if (position >= text.size()) position %= text.size();
    return text.substr(position, count);
}

namespace {
bool isSeparator(char c) { return c == '/' || c == '\\'; }
} // namespace

// "data/en/strings.dat" with the suffix ".dat" gives "strings". One trailing separator is dropped
// first, so "data/en/" gives "en".
std::string fileBaseName(const std::string& path, const std::string& suffix) {
    std::string p = path;
    if (!p.empty() && isSeparator(p.back())) p.pop_back();
    size_t slash = p.find_last_of("/\\");
    std::string component = slash == std::string::npos ? p : p.substr(slash + 1);
    if (!suffix.empty() && component.size() >= suffix.size() &&
        component.compare(component.size() - suffix.size(), suffix.size(), suffix) == 0)
        component.erase(component.size() - suffix.size());
    return component;
}

// "a/b/" gives "a", "/a" gives "/", and a name without a separator gives ".".
std::string parentDirectory(const std::string& path) {
    if (path.empty()) return path;
    if (path.size() == 1 && isSeparator(path[0])) return path;
    std::string p = path;
    if (isSeparator(p.back())) p.pop_back();
    size_t slash = p.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// The list is emptied before the text is read, so the text must not be one of its elements. Pieces
// between separators are kept even when empty: "a,,b," split at "," gives "a", "", "b" and "".
void splitString(const std::string& separator, const std::string& text, std::vector<std::string>& list) {
    list.clear();
    // An empty separator would be found at the same position forever, so the text stays one piece.
    if (text.empty() || separator.empty()) {
        if (!text.empty()) list.push_back(text);
        return;
    }
    size_t pos = 0;
    for (;;) {
        size_t found = text.find(separator, pos);
        if (found == std::string::npos) {
            list.push_back(text.substr(pos));
            return;
        }
        list.push_back(text.substr(pos, found - pos));
        pos = found + separator.size();
        if (pos == text.size()) {
            list.emplace_back();
            return;
        }
    }
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> list;
    splitString(separator, text, list);
    return list;
}

std::string replaceChar(const std::string& text, char byte, char replacement) {
    std::string out = text;
    for (char& c : out)
        if (c == byte) c = replacement;
    return out;
}

// A count of 0 or less replaces every match. The search goes on behind each match in the original
// text, so "aaa" with "aa" to "b" gives "ba", and inserted text is never searched.
std::string replaceString(const std::string& text, const std::string& search,
                          const std::string& replacement, int count) {
    if (search.empty()) return text;
    std::string out;
    size_t pos = 0;
    int done = 0;
    while (count <= 0 || done < count) {
        size_t found = text.find(search, pos);
        if (found == std::string::npos) break;
        out.append(text, pos, found - pos);
        out += replacement;
        pos = found + search.size();
        ++done;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string wideToUtf8(const WideString& wide) {
    std::string out;
    for (char16_t unit : wide) {
        if (unit == 0) break;
        char buf[4];
        out.append(buf, utf8Encode(unit, buf));
    }
    return out;
}

// Gives one unit per decoded sequence, so the result is as long as utf8Length(text).
WideString utf8ToWide(const std::string& text) {
    WideString out;
    const char* p = text.c_str();
    while (*p) {
        int len = 0;
        uint32_t cp = utf8Decode(p, &len);
        if (len <= 0) break;
        out.push_back(static_cast<char16_t>(cp & 0xFFFF));
        p += len;
    }
    return out;
}

std::string utf8ToLower(const std::string& text) { return mapAsciiCase(text, ::tolower); }
std::string utf8ToUpper(const std::string& text) { return mapAsciiCase(text, ::toupper); }

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

// The length of the well-formed UTF-8 sequence at an offset, or 0 when there is none there.
// Overlong forms, surrogates and values past U+10FFFF are not well formed.
size_t wellFormedSequence(const std::string& bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
    // 0xC0 and 0xC1 could only begin overlong forms of values below 0x80, so the two-byte leads
    // start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a byte below 0xA0 would code a value under U+0800, which fits two bytes;
        // after 0xED one above 0x9F would code a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise for four bytes: below 0x90 after 0xF0 the value fits three, and above 0x8F
        // after 0xF4 it passes U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Comes before the reads below, which would otherwise run past the end on a cut-off sequence.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(at + i))) return 0;
    return length;
}

} // namespace

size_t findNonText(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return i;
            ++i;
            continue;
        }
        const size_t length = wellFormedSequence(bytes, i);
        if (length == 0) return i;
        i += length;
    }
    return std::string::npos;
}

std::string describeByteAt(const std::string& bytes, size_t offset) {
    if (offset >= bytes.size()) return "the end";
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i) line += bytes[i] == '\n';
    // The inner cast keeps a signed char from being sign-extended: 0x8F would print as 0xFFFFFF8F.
    return formatString("byte 0x%02X on line %zu", static_cast<unsigned>(static_cast<unsigned char>(bytes[offset])),
                        line);
}

// On refusal the content still holds everything that was read; the refusal is written only then.
bool readWholeText(std::istream& in, std::string& content, std::string& refusal) {
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const size_t nonText = findNonText(content);
    if (nonText == std::string::npos) return true;
    refusal = describeByteAt(content, nonText);
    return false;
}

} // namespace game

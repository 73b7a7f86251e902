#include "core/text/CheckedFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "core/Helpers.h"
#include "core/text/Localization.h"

namespace game {

namespace {

constexpr int kMaxWidth = 255;

// Reads a run of digits; false when it names more than kMaxWidth.
bool readBoundedNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > kMaxWidth) return false;
        ++p;
    }
    return true;
}

std::string vformatBounded(const char* format, va_list args) {
    char buffer[2048];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return std::string();
    return std::string(buffer);
}

} // namespace

bool formatMatches(const char* format, const char* kinds) {
    if (!format || !kinds) return false;
    const char* expected = kinds;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        if (!readBoundedNumber(p)) return false;
        if (*p == '.') {
            ++p;
            if (!readBoundedNumber(p)) return false;
        }
        // '*' would take an argument the code does not pass; '$' reorders them.
        if (*p == '*' || *p == '$') return false;
        int shortLength = 0;
        bool longLength = false;
        while (*p == 'h') {
            ++shortLength;
            ++p;
        }
        if (*p == 'l' && shortLength == 0) {
            longLength = true;
            ++p;
        }
        if (shortLength > 2) return false;
        char kind;
        if (*p && std::strchr("diuxXoc", *p)) {
            if (longLength) return false;
            kind = 'd';
        } else if (*p && std::strchr("fFeEgGaA", *p)) {
            if (shortLength) return false;
            kind = 'f';
        } else if (*p == 's') {
            if (shortLength || longLength) return false;
            kind = 's';
        } else {
            return false; // %n, %p, L, ll, z, j, t, a cut-off '%' at the end...
        }
        if (*expected != kind) return false;
        ++expected;
    }
    return *expected == '\0';
}

std::string formatChecked(const std::string& format, const char* fallback, const char* kinds, ...) {
    const char* chosen = nullptr;
    if (formatMatches(format.c_str(), kinds))
        chosen = format.c_str();
    else if (formatMatches(fallback, kinds))
        chosen = fallback;
    if (!chosen) return std::string();
    va_list args;
    va_start(args, kinds);
    std::string result = vformatBounded(chosen, args);
    va_end(args);
    return result;
}

std::string englishText(const std::string& key) {
    // Kept from the first read that found the table; a read that found none (the working
    // folder held no data) is tried again, or the texts would stay "" for the whole process.
    static std::mutex mutex;
    static std::map<std::string, std::string> table;
    std::lock_guard<std::mutex> lock(mutex);
    if (table.empty()) readKeyTextFile(resourcePath() + "data/localization/en/strings.dat", table);
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

std::string formatTranslated(const std::string& key, const char* kinds, ...) {
    std::string format = translate(key);
    if (!formatMatches(format.c_str(), kinds)) {
        format = englishText(key);
        if (!formatMatches(format.c_str(), kinds)) {
            std::printf("No usable format for %s\n", key.c_str());
            return std::string();
        }
    }
    va_list args;
    va_start(args, kinds);
    std::string result = vformatBounded(format.c_str(), args);
    va_end(args);
    return result;
}

} // namespace game

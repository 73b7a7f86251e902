/*
 * Points SFML's error stream at a buffer that forwards text to stderr under a mutex. The buffer
 * sets up no put area, so characters are not held back: they leave through xsputn or overflow.
 */
#include "core/text/ErrorStream.h"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <mutex>
#include <streambuf>

namespace game {

namespace {

class LockedStderrBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(count), stderr));
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        std::lock_guard<std::mutex> lock(mutex);
        return std::fputc(ch, stderr) == EOF ? traits_type::eof() : c;
    }

private:
    std::mutex mutex;
};

} // namespace

void useThreadSafeLibraryErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, because the stream keeps only a pointer to the buffer after this call returns.
        static LockedStderrBuffer buffer;
        sf::err().rdbuf(&buffer);
    });
}

} // namespace game

/*
 * Moves saved data between memory and a binary stream as raw little-endian blocks. A Serializable
 * lists the address and size of each block in fieldList, and writeFields and readFields walk that
 * list, so registration must come first and use the same order in both directions. SaveStream
 * keeps its own position and seeks to it before each transfer; once the stream has failed,
 * transfers do nothing.
 */
#include "core/persistence/Serializable.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace game {

static_assert(std::endian::native == std::endian::little, "save files are little-endian memory images");
static_assert(sizeof(int) == 4 && sizeof(float) == 4, "saved blocks assume 4-byte int and float");

SaveStream SaveStream::create(std::iostream& file) {
    SaveStream s;
    s.stream = &file;
    file.seekg(0, std::ios::end);
    std::streamoff end = file.tellg();
    s.size = end > 0 ? static_cast<int>(end) : 0;
    // tellg gives -1 on a failed seek, which leaves size at 0. Only failbit is cleared, so a
    // badbit remains visible.
    file.clear(file.rdstate() & ~std::ios::failbit);
    return s;
}

void SaveStream::seek(int offset) {
    position = offset;
    if (!stream || stream->fail()) return;
    stream->seekg(position);
    stream->seekp(position);
}

void SaveStream::write(const void* address, int n) {
    if (stream && !stream->fail() && n > 0) {
        stream->seekp(position);
        stream->write(static_cast<const char*>(address), n);
    }
    // The position advances even when nothing was written.
    position += n;
}

void SaveStream::read(void* address, int n) {
    if (stream && !stream->fail() && n > 0) {
        // Read into a scratch buffer first: a short read must not touch the destination.
        std::vector<char> buffer(static_cast<size_t>(n));
        stream->seekg(position);
        stream->read(buffer.data(), n);
        if (stream->gcount() == n && !stream->fail())
            std::memcpy(address, buffer.data(), static_cast<size_t>(n));
        else
            stream->setstate(std::ios::failbit);
    }
    position += n;
}

// n may be negative: checkTag steps back with -4.
void SaveStream::skip(int n) {
    position += n;
    if (stream && !stream->fail()) stream->seekg(position);
}

bool SaveStream::good() const { return stream && !stream->fail(); }

void SaveStream::fail() {
    if (stream) stream->setstate(std::ios::failbit);
}

int32_t SaveStream::readInt32(int32_t fallback) {
    int32_t value = fallback;
    read(&value, 4);
    return value;
}

// A stream that failed earlier returns without a message, so one broken record is reported once.
bool readExpectedTag(SaveStream& stream, int32_t tag, const char* reader) {
    if (!stream.good()) return false;
    const int32_t read = stream.readInt32(0);
    if (!stream.good()) {
        std::printf("(%s) the record ends before its 0x%X record\n", reader, unsigned(tag));
        return false;
    }
    if (read == tag) return true;
    std::printf("(%s) expected a 0x%X record, got 0x%X\n", reader, unsigned(tag), unsigned(read));
    stream.fail();
    return false;
}

void Serializable::addField(void* address, int byteSize) { fieldList.emplace_back(address, byteSize); }

void Serializable::writeFields(SaveStream& stream) {
    for (const auto& [address, size] : fieldList) stream.write(address, size);
}

void Serializable::readFields(SaveStream& stream) {
    for (const auto& [address, size] : fieldList) stream.read(address, size);
}

bool Serializable::checkTag(SaveStream& stream, int tag) {
    int32_t value = 0;
    // Only a failure caused by this peek is undone below; one from before stays, so a broken read
    // is not revived.
    bool wasGood = stream.good();
    stream.read(&value, 4);
    if (wasGood && !stream.good()) {
        // Peeking must leave the stream where it was, also at the end of the file.
        stream.stream->clear();
        // read advanced the position despite failing: from 96 it went to 100, and this returns it
        // to 96.
        stream.position -= 4;
        stream.seek(stream.position);
        return false;
    }
    stream.skip(-4);
    return value == tag;
}

} // namespace game

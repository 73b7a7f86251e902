#pragma once
// Records written through a save stream and read back from one (over memory: a save stream
// reads and writes a string stream as it does a file), and the little-endian values at byte
// offsets of what was written.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <functional>
#include <string>

#include "core/persistence/Serializable.h"

namespace testsupport {

class RecordFile {
public:
    // The bytes `writer` puts into a fresh file through a save stream.
    std::string write(const std::function<void(game::SaveStream&)>& writer) {
        std::stringstream memory(std::ios::in | std::ios::out | std::ios::binary);
        game::SaveStream stream = game::SaveStream::create(memory);
        stream.seek(0);
        writer(stream);
        return memory.str();
    }

    // The record `object` saves, its tag first.
    std::string save(game::Serializable& object) {
        return write([&](game::SaveStream& s) { object.serialize(s, game::SAVE_VERSION); });
    }

    // Reads a record the way its owners do: the tag first, then the rest. True when the tag
    // is `tag` and the whole record was read without a failure.
    bool load(game::Serializable& object, int32_t tag, const std::string& bytes) {
        game::SaveStream& s = open(bytes);
        if (s.readInt32() != tag) return false;
        object.deserialize(s, game::SAVE_VERSION);
        return s.good() && s.position == int(bytes.size());
    }

    // A save stream over a file holding `bytes`, at position 0; valid until the next call.
    game::SaveStream& open(const std::string& bytes) {
        file = std::stringstream(bytes, std::ios::in | std::ios::out | std::ios::binary);
        stream = game::SaveStream::create(file);
        stream.seek(0);
        return stream;
    }

private:
    std::stringstream file;
    game::SaveStream stream;
};

// The value of type T stored little-endian at `offset`.
template <typename T>
T valueAt(const std::string& bytes, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Writes a value of type T over `offset` of `bytes`.
template <typename T>
void setValueAt(std::string& bytes, size_t offset, T value) {
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// `bytes` with a value of type T written over `offset`.
template <typename T>
std::string withValueAt(std::string bytes, size_t offset, T value) {
    setValueAt(bytes, offset, value);
    return bytes;
}

} // namespace testsupport

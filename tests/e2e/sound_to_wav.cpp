// sound_to_wav IN OUT: decodes a sound file the game plays (wave or Ogg Vorbis) and writes its
// samples as a 16-bit wave file, so that the end-to-end runs can look for them in what the
// audio library's file writer recorded. Prints "RATE CHANNELS FRAMES". Reads and writes
// through the sound file classes, which need no audio device.
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: sound_to_wav IN OUT\n");
        return 2;
    }
    sf::InputSoundFile in;
    if (!in.openFromFile(argv[1]) || in.getChannelCount() == 0) {
        std::printf("sound_to_wav: cannot read %s\n", argv[1]);
        return 1;
    }
    sf::OutputSoundFile out;
    if (!out.openFromFile(argv[2], in.getSampleRate(), in.getChannelCount())) {
        std::printf("sound_to_wav: cannot write %s\n", argv[2]);
        return 1;
    }
    std::vector<sf::Int16> chunk(4096 * in.getChannelCount());
    sf::Uint64 total = 0;
    for (sf::Uint64 read; (read = in.read(chunk.data(), chunk.size())) > 0; total += read) out.write(chunk.data(), read);
    std::printf("%u %u %llu\n", in.getSampleRate(), in.getChannelCount(),
                static_cast<unsigned long long>(total / in.getChannelCount()));
    return 0;
}

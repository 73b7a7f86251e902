// A sound really reaches the audio device: a child run of this test program plays an effect
// through the sound manager on OpenAL Soft's wave-file backend, and the written file is read.
// The child is a fresh process because the audio library reads its configuration only once.
#include <gtest/gtest.h>

#include <SFML/Audio/SoundBuffer.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"

extern char** environ;

namespace {

const char* const kChildFlag = "DERORARIV_WAVE_CHILD";

uint32_t le32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// The largest sample of a 16-bit PCM wave file, read up to its end whatever the header says
// (the backend finishes the header only when the device closes).
int peakOfWave(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(bytes, at + 4);
        if (bytes.compare(at, 4, "data") == 0) {
            int peak = 0;
            for (size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
                const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
            }
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

} // namespace

// Runs only as the child of the test below.
TEST(SoundDeviceChild, PlaysAnEffect) {
    const char* folder = std::getenv(kChildFlag);
    if (!folder) GTEST_SKIP() << "started by SoundDevice.EffectReachesTheWaveFile";
    testsupport::WorkingDirectory wd(folder);
    game::Game game;
    game.config = new ConfigStore();
    ASSERT_TRUE(game.config->load("conf.dat"));
    {
        SoundManager sounds(&game);
        sounds.loadSound(SOUND_BANK_EFFECTS, "data/sfx/tone.wav", 60);
        SoundSlot* slot = sounds.getSound(0, SOUND_BANK_EFFECTS);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->sound->isLoaded());
        sounds.playSound(0, SOUND_BANK_EFFECTS);
        ASSERT_EQ(slot->sound->getStatus(), game::AudioStatus::Playing);
        // The backend writes in real time: wait for the effect to finish.
        for (int i = 0; i < 300 && slot->sound->getStatus() == game::AudioStatus::Playing; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST(SoundDevice, EffectReachesTheWaveFile) {
    if (std::getenv(kChildFlag)) GTEST_SKIP();
    // This process only prepares files; without a sound card it must not need a device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    testsupport::TempDir dir;
    dir.write("conf.dat", "sfx=yes\nmusic=no\n");

    // A 0.3 s tone at 440 Hz.
    std::vector<sf::Int16> samples(44100 * 3 / 10);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(12000 * std::sin(2 * 3.14159265 * 440 * i / 44100.0));
    sf::SoundBuffer tone;
    ASSERT_TRUE(tone.loadFromSamples(samples.data(), samples.size(), 1, 44100));
    std::filesystem::create_directories(dir.path() / "data/sfx");
    ASSERT_TRUE(tone.saveToFile(dir.file("data/sfx/tone.wav")));

    const std::string output = dir.file("device.wav");
    dir.write("alsoft.conf", "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                             "[wave]\nfile = " + output + "\n");

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0 && std::strncmp(*e, kChildFlag, std::strlen(kChildFlag)) != 0)
            env.emplace_back(*e);
    env.push_back("ALSOFT_CONF=" + dir.file("alsoft.conf"));
    env.push_back(std::string(kChildFlag) + "=" + dir.path().string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SoundDeviceChild.PlaysAnEffect";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::string written = dir.read("device.wav");
    ASSERT_GT(written.size(), 44u) << "the wave backend wrote nothing";
    // Volume 60 x 1.6 = 96 % of a 12000 peak, on each channel.
    EXPECT_GT(peakOfWave(written), 5000);
}

TEST(SoundDevice, PeakOfWaveReadsTheDataChunk) {
    EXPECT_EQ(peakOfWave(std::string("RIFF\x24\0\0\0WAVEdata\x04\0\0\0\0\0\0\0", 24)), 0);
    EXPECT_EQ(peakOfWave(std::string("RIFF\x24\0\0\0WAVEdata\x04\0\0\0\x10\x27\0\0", 24)), 10000);
    EXPECT_EQ(peakOfWave("nothing"), -1);
}

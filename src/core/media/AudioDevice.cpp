/*
 * Implements the audio interfaces on top of SFML. The device makes voices and streams, and a
 * shared template forwards their common operations to the SFML object each one holds. A voice owns
 * its decoded samples, whereas a stream starts closed and ignores play until open has succeeded.
 */
#include "core/media/AudioDevice.h"

#include <SFML/Audio.hpp>

#include <cstdio>
#include <filesystem>

#include "core/media/WavData.h"

namespace game {

namespace {

AudioStatus toStatus(sf::SoundSource::Status status) {
    switch (status) {
    case sf::SoundSource::Playing: return AudioStatus::Playing;
    case sf::SoundSource::Paused: return AudioStatus::Paused;
    default: return AudioStatus::Stopped;
    }
}

// The operations every source forwards to its sf::Sound or sf::Music.
template <typename Interface, typename Source>
class SfmlSource : public Interface {
public:
    // Without attenuation the distance to the listener does not change the volume, so only
    // setVolume and the global volume count.
    SfmlSource() {
        // Nothing is placed in space.
        source.setPosition(0, 0, 0);
        source.setAttenuation(0);
    }
    // Stops the SFML object directly, so destroying a music stream that still plays prints no stop
    // line.
    ~SfmlSource() override { source.stop(); }
    void stop() override { source.stop(); }
    void pause() override { source.pause(); }
    AudioStatus getStatus() const override { return toStatus(source.getStatus()); }
    void setVolume(float volume) override { source.setVolume(volume); }
    float getVolume() const override { return source.getVolume(); }
    void setLoop(bool loop) override { source.setLoop(loop); }
    bool getLoop() const override { return source.getLoop(); }

protected:
    Source source;
};

class SfmlSoundVoice : public SfmlSource<SoundVoice, sf::Sound> {
public:
    explicit SfmlSoundVoice(const std::string& path) {
        loaded = loadSoundBuffer(buffer, path);
        // The sound keeps a pointer to this buffer, not a copy, so the two have to live together
        // in one voice.
        source.setBuffer(buffer);
    }
    // Members go before the base class, so the buffer dies before the source. Stopping here ends
    // playback while the samples still exist.
    ~SfmlSoundVoice() override { source.stop(); }
    void play() override { source.play(); }
    float getDuration() const override { return buffer.getDuration().asSeconds(); }
    bool isLoaded() const override { return loaded; }

private:
    sf::SoundBuffer buffer;
    bool loaded = false;
};

// Starting and stopping a tune each print one line with the file's name: the running game's
// music can be followed from its output, also where no sound can be heard.
class SfmlMusicStream : public SfmlSource<MusicStream, sf::Music> {
public:
    bool open(const std::string& path) override {
        opened = openThroughAudioLibrary([&] { return source.openFromFile(path); });
        name = std::filesystem::path(path).filename().string();
        return opened;
    }
    bool isOpen() const override { return opened; }
    void play() override {
        if (!opened) return;
        // Tested before the call, so that play on a running tune prints nothing; resuming a paused
        // one prints the line again.
        if (source.getStatus() != sf::SoundSource::Playing) std::printf("(SoundManager) music %s plays\n", name.c_str());
        source.play();
    }
    void stop() override {
        // A paused tune counts as not stopped and prints its line too; a second stop is silent.
        if (source.getStatus() != sf::SoundSource::Stopped) std::printf("(SoundManager) music %s stops\n", name.c_str());
        source.stop();
    }

private:
    bool opened = false;
    std::string name;
};

class SfmlAudioDevice : public AudioDevice {
public:
    std::unique_ptr<SoundVoice> loadSound(const std::string& path) override {
        return std::make_unique<SfmlSoundVoice>(path);
    }
    std::unique_ptr<MusicStream> createMusic() override { return std::make_unique<SfmlMusicStream>(); }
    void setListener(float globalVolume) override {
        sf::Listener::setGlobalVolume(globalVolume);
        sf::Listener::setPosition(0, 0, 0);
    }
};

} // namespace

std::unique_ptr<AudioDevice> createSfmlAudioDevice() { return std::make_unique<SfmlAudioDevice>(); }

} // namespace game

/*
 * Plays sounds and music through SFML behind the game's own audio interfaces. The device hands out
 * voices and music streams that the caller owns; a sound is decoded whole into memory when its
 * voice is made, while music is read from its file as it plays. Sources and listener all sit at
 * the origin without attenuation, so volume alone decides loudness.
 */
#include "app/AudioDevice.h"

#include <SFML/Audio.hpp>

namespace game {

namespace {

// Whatever is neither playing nor paused counts as stopped.
AudioStatus toStatus(sf::SoundSource::Status status) {
    switch (status) {
    case sf::SoundSource::Playing: return AudioStatus::Playing;
    case sf::SoundSource::Paused: return AudioStatus::Paused;
    default: return AudioStatus::Stopped;
    }
}

class SfmlSoundVoice : public SoundVoice {
public:
    explicit SfmlSoundVoice(const std::string& path) {
        // A failed load throws nothing: the voice still exists, silent, with isLoaded() false and
        // an empty buffer.
        loaded = buffer.loadFromFile(path);
        sound.setBuffer(buffer);
        // No effect is placed in space.
        sound.setPosition(0, 0, 0);
        sound.setAttenuation(0);
    }
    ~SfmlSoundVoice() override { sound.stop(); }
    void play() override { sound.play(); }
    void stop() override { sound.stop(); }
    void pause() override { sound.pause(); }
    AudioStatus getStatus() const override { return toStatus(sound.getStatus()); }
    void setVolume(float volume) override { sound.setVolume(volume); }
    float getVolume() const override { return sound.getVolume(); }
    void setLoop(bool loop) override { sound.setLoop(loop); }
    bool getLoop() const override { return sound.getLoop(); }
    float getDuration() const override { return buffer.getDuration().asSeconds(); }
    bool isLoaded() const override { return loaded; }

private:
    // Declared before the sound, which only points to it, so the buffer is destroyed last.
    sf::SoundBuffer buffer;
    sf::Sound sound;
    bool loaded = false;
};

class SfmlMusicStream : public MusicStream {
public:
    ~SfmlMusicStream() override { music.stop(); }
    bool open(const std::string& path) override {
        // A failed open also clears the flag of an earlier success, which turns play() into a
        // no-op.
        opened = music.openFromFile(path);
        music.setPosition(0, 0, 0);
        music.setAttenuation(0);
        return opened;
    }
    bool isOpen() const override { return opened; }
    void play() override {
        if (opened) music.play();
    }
    void stop() override { music.stop(); }
    void pause() override { music.pause(); }
    AudioStatus getStatus() const override { return toStatus(music.getStatus()); }
    void setVolume(float volume) override { music.setVolume(volume); }
    float getVolume() const override { return music.getVolume(); }
    void setLoop(bool loop) override { music.setLoop(loop); }
    bool getLoop() const override { return music.getLoop(); }

private:
    sf::Music music;
    bool opened = false;
};

class SfmlAudioDevice : public AudioDevice {
public:
    std::unique_ptr<SoundVoice> loadSound(const std::string& path) override {
        return std::make_unique<SfmlSoundVoice>(path);
    }
    std::unique_ptr<MusicStream> createMusic() override { return std::make_unique<SfmlMusicStream>(); }
    // The global volume scales each source's own: 50 here and 50 on a voice give a quarter of full
    // gain.
    void setListener(float globalVolume) override {
        sf::Listener::setGlobalVolume(globalVolume);
        sf::Listener::setPosition(0, 0, 0);
    }
};

} // namespace

std::unique_ptr<AudioDevice> createSfmlAudioDevice() { return std::make_unique<SfmlAudioDevice>(); }

} // namespace game

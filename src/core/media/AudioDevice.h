#pragma once
// The few audio operations the sound manager needs, behind small interfaces: the game plays
// through the audio library, the tests through fakes whose state they can read, so the music
// fades and the playlist are checked with a clock the test advances.
#include <memory>
#include <string>

namespace game {

enum class AudioStatus { Stopped, Paused, Playing };

// What effects and music streams share: playing, volume (0-100) and looping.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual AudioStatus getStatus() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool getLoop() const = 0;
};

// One sound effect, decoded into memory when it is made.
class SoundVoice : public AudioSource {
public:
    // Length of the decoded sound in seconds; 0 when the file could not be read.
    virtual float getDuration() const = 0;
    virtual bool isLoaded() const = 0;
};

// One music stream, decoded from disk while it plays.
class MusicStream : public AudioSource {
public:
    virtual bool open(const std::string& path) = 0;
    virtual bool isOpen() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Decodes a file into a new voice; a file that cannot be read gives a silent voice. Called
    // from several threads at once while the banks load.
    virtual std::unique_ptr<SoundVoice> loadSound(const std::string& path) = 0;
    // A closed stream; open it with MusicStream::open.
    virtual std::unique_ptr<MusicStream> createMusic() = 0;
    virtual void setListener(float globalVolume) = 0;
};

// The device of the running game, through the audio library.
std::unique_ptr<AudioDevice> createSfmlAudioDevice();

} // namespace game

#pragma once
// An audio device for tests: nothing is heard, and every sound and stream records what it
// was told (plays, volume, status), so tests read the sound manager's effect directly.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/media/AudioDevice.h"

namespace testsupport {

template <typename Interface>
struct FakeSource : Interface {
    void play() override {
        if (!playable()) return;
        ++plays;
        status = game::AudioStatus::Playing;
    }
    void stop() override { status = game::AudioStatus::Stopped; }
    void pause() override {
        if (status == game::AudioStatus::Playing) status = game::AudioStatus::Paused;
    }
    game::AudioStatus getStatus() const override { return status; }
    void setVolume(float v) override { volume = v; }
    float getVolume() const override { return volume; }
    void setLoop(bool l) override { loop = l; }
    bool getLoop() const override { return loop; }
    virtual bool playable() const { return true; }

    int plays = 0;
    float volume = 100;
    bool loop = false;
    game::AudioStatus status = game::AudioStatus::Stopped;
};

struct FakeVoice : FakeSource<game::SoundVoice> {
    FakeVoice(bool loaded, float duration) : loaded(loaded), duration(duration) {}
    float getDuration() const override { return duration; }
    bool isLoaded() const override { return loaded; }

    bool loaded;
    float duration;
};

struct FakeMusic : FakeSource<game::MusicStream> {
    explicit FakeMusic(const std::set<std::string>* missing) : missing(missing) {}
    bool open(const std::string& p) override {
        path = p;
        opened = !missing->count(p);
        return opened;
    }
    bool isOpen() const override { return opened; }
    bool playable() const override { return opened; }

    const std::set<std::string>* missing;
    std::string path;
    bool opened = false;
};

// Files named in `missing` fail to load; every effect lasts one second.
struct FakeDevice : game::AudioDevice {
    std::unique_ptr<game::SoundVoice> loadSound(const std::string& path) override {
        // The sound manager decodes its banks on several threads at once.
        std::lock_guard<std::mutex> lock(loadMutex);
        auto voice = std::make_unique<FakeVoice>(!missing.count(path), 1.0f);
        voices[path].push_back(voice.get());
        return voice;
    }
    std::unique_ptr<game::MusicStream> createMusic() override {
        auto music = std::make_unique<FakeMusic>(&missing);
        streams.push_back(music.get());
        return music;
    }
    void setListener(float v) override { listenerVolume = v; }
    std::mutex loadMutex;

    std::set<std::string> missing;
    std::map<std::string, std::vector<FakeVoice*>> voices;
    std::vector<FakeMusic*> streams;
    float listenerVolume = -1;
};

} // namespace testsupport

#include "world/Weather.h"

namespace game {

Weather::Weather(Game* owner) : game(owner) {}

Weather::~Weather() { clearParticles(); }

void Weather::setState(int newState) { state = uint8_t(newState); }

void Weather::rollPause() {}

void Weather::reset() {}

void Weather::restart() {}

void Weather::tick() {}

void Weather::update() {}

void Weather::startSound() {}

void Weather::stopSound() {}

void Weather::clearParticles() {
    for (WeatherParticle* particle : particles) delete particle;
    particles.clear();
}

void Weather::thunder() {}

void Weather::registerFields(bool saving, int version) { fieldList.clear(); }

void Weather::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_WEATHER);
    registerFields(true, version);
    writeFields(stream);
}

void Weather::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

} // namespace game

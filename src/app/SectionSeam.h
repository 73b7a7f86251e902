#pragma once
// Stand-ins for subsystems whose own content is still to come. A saved subsystem writes at
// least its tag, so the layout of the save files and the tag checks are already real; a
// receiver passes every event on.
#include "app/SystemEventReceiver.h"
#include "app/core/persistence/Serializable.h"
#include "gui/Event.h"

namespace game {

template <int32_t Tag>
class TagOnlySection : public Serializable {
public:
    static constexpr int32_t kTag = Tag;

    void registerFields(bool saving, int version) override { fieldList.clear(); }
    void serialize(SaveStream& stream, int version) override {
        stream.writeInt32(Tag);
        registerFields(true, version);
        writeFields(stream);
    }
    void deserialize(SaveStream& stream, int version) override {
        registerFields(false, version);
        readFields(stream);
    }
};

class PassEventsOn : public SystemEventReceiver, public gui::EventReceiver {
public:
    virtual ~PassEventsOn() = default;
    bool onEventSystem(const sf::Event& event) override { return true; }
    bool onEventGUI(const gui::Event& event) override { return true; }
};

} // namespace game

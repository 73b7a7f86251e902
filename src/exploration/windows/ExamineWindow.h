#pragma once
// The examine window of the local map ("examine_guardianeye"). Only a guardian eye has one: it
// looks toward its temple, and the window shows the glyph of the symbol of the way back from
// the eye and what the party has learned that symbol means. The first look at a symbol
// discovers it, with a jingle and a message. The controller holds one; it keeps no state.
namespace game {

class Logic;
class MapObject;

class ExamineWindow {
public:
    // Opens the window for the object; any other object than a guardian eye opens nothing.
    void examineObject(Logic& logic, MapObject* object);
};

} // namespace game

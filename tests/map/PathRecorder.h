#pragma once
// A path delegate and a moving object that write every call they get, with its arguments,
// into one shared log, so tests read the order of what happened.
#include <string>
#include <vector>

#include "map/party/Character.h"
#include "map/DynamicMapObject.h"
#include "map/MapDelegates.h"

namespace testsupport {

struct PathRecorder : game::PathMovementDelegate {
    void pathStep(game::DynamicMapObject*, int fromX, int fromY, int toX, int toY) override {
        log.push_back("pathStep " + std::to_string(fromX) + " " + std::to_string(fromY) + " " + std::to_string(toX) +
                      " " + std::to_string(toY));
    }
    void pathEnded(game::DynamicMapObject*, int action, int targetId) override {
        log.push_back("pathEnded " + std::to_string(action) + " " + std::to_string(targetId));
    }
    void objectMoved(game::DynamicMapObject*, float dx, float dy) override {
        movedX += dx;
        movedY += dy;
        ++moves;
    }
    std::vector<std::string> log;
    float movedX = 0.0f;
    float movedY = 0.0f;
    int moves = 0;
};

// Reports its own hooks into the delegate's log.
template <typename Base>
struct Recorded : Base {
    explicit Recorded(PathRecorder& recorder) : recorder(recorder) { this->pathDelegate = &recorder; }
    void onMove(int stepIndex) override { recorder.log.push_back("onMove " + std::to_string(stepIndex)); }
    void onPathFinished() override { recorder.log.push_back("onPathFinished"); }
    PathRecorder& recorder;
};

using RecordedWalker = Recorded<game::DynamicMapObject>;
using RecordedCharacter = Recorded<game::Character>;

// Frames of 1/60 s until `done` holds or `seconds` have passed; false when time ran out.
template <typename Object, typename Done>
bool runUntil(Object& object, Done done, float seconds = 10.0f) {
    for (int frame = 0; frame < int(seconds * 60.0f); ++frame) {
        if (done()) return true;
        object.update(1.0f / 60.0f);
    }
    return done();
}

} // namespace testsupport

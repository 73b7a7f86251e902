#pragma once
// A GUI that keeps the information messages it is asked to show instead of building their
// windows.
#include <string>
#include <utility>
#include <vector>

#include "ui/GUI.h"

namespace testsupport {

class MessageGui : public game::GUI {
public:
    using GUI::GUI;
    gui::Window* showInfoMessage(const std::string& text, float delay) override {
        messages.emplace_back(text, delay);
        return nullptr;
    }
    std::vector<std::pair<std::string, float>> messages;
};

} // namespace testsupport

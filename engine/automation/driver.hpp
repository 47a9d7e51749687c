#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class EngineCore;

// The automation driver: one command per line in, one line of JSON out. Pointer and key commands
// take effect at the next frame, through the same input queue as real events.
class Driver {
public:
    struct Hooks {
        std::function<void()> run_frame;                                      // required
        std::function<bool(const std::string& file, std::string& error)> shot;  // renders a PNG
        std::function<std::vector<std::string>()> sounds;                     // playing sound objects
        std::function<std::string()> ads;                                     // JSON of the ads record
    };

    Driver(EngineCore& engine, Hooks hooks);

    std::string handle(const std::string& line);
    bool quit_requested() const { return quit_; }

    // Splits a command line into words; double quotes keep spaces inside one word.
    static std::vector<std::string> split(const std::string& line, std::string& error);

private:
    std::string answer_step();
    void queue_pointer(int type, float x, float y);

    EngineCore& engine_;
    Hooks hooks_;
    bool quit_ = false;
    float last_x_ = 0, last_y_ = 0;
};

}  // namespace eng

#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class EngineCore;

// The automation driver: one command per line in, one line of JSON out. Pointer and key commands
// take effect at the next frame, through the same input queue as real events. Each command is one
// row of a table: its name, the parser of its arguments and its handler.
class Driver {
public:
    struct Hooks {
        std::function<void()> run_frame;                                      // required
        std::function<bool(const std::string& file, std::string& error)> shot;  // renders a PNG
        std::function<std::vector<std::string>()> sounds;                     // playing sound objects
        std::function<std::vector<std::string>()> heard;                      // those not switched off
        std::function<std::string()> ads;                                     // JSON of the ads record
    };

    // A command's arguments once its parser has checked them.
    struct Args {
        std::vector<std::string> words;  // names, paths, keys and files, quotes removed
        std::vector<double> numbers;     // numbers, converted and within their command's range
    };
    struct Parsed {
        std::string_view command;  // the table's own spelling of the name
        Args args;
    };

    Driver(EngineCore& engine, Hooks hooks);

    // Answers one line; never throws for anything the line holds.
    [[nodiscard]] std::string handle(const std::string& line);
    [[nodiscard]] bool quit_requested() const { return quit_; }

    // Splits and checks a line against the table without touching an engine: the command and its
    // arguments, or the error text the driver would answer.
    [[nodiscard]] static std::variant<Parsed, std::string> parse(std::string_view line);
    // Splits a command line into words; double quotes keep spaces inside one word.
    [[nodiscard]] static std::vector<std::string> split(std::string_view line, std::string& error);
    // The names of every command, in the table's order.
    [[nodiscard]] static std::vector<std::string_view> command_names();

private:
    using ArgParser = bool (*)(const std::vector<std::string>& words, Args& out);
    struct Command {
        std::string_view name;
        std::string_view usage;
        ArgParser parse;
        std::string (Driver::*run)(const Args&);
    };
    static std::span<const Command> commands();
    static const Command* find(std::string_view name);

    std::string step(const Args& a);
    std::string wait(const Args& a);
    std::string scene(const Args& a);
    std::string load(const Args& a);
    std::string obj(const Args& a);
    std::string tree(const Args& a);
    std::string field(const Args& a);
    std::string static_field(const Args& a);
    std::string press(const Args& a);
    std::string move(const Args& a);
    std::string release(const Args& a);
    std::string back(const Args& a);
    std::string pref(const Args& a);
    std::string setpref(const Args& a);
    std::string log_lines(const Args& a);
    std::string sounds(const Args& a);
    std::string ads(const Args& a);
    std::string shot(const Args& a);
    std::string quit(const Args& a);

    // One frame through the hook; false when the run failed (its error is then the answer).
    bool run_frame();
    std::string answer_step();
    void queue_pointer(int type, float x, float y);

    EngineCore& engine_;
    Hooks hooks_;
    bool quit_ = false;
    float last_x_ = 0, last_y_ = 0;
};

}  // namespace eng

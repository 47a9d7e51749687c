#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// Thrown by a look-up that finds nothing; the engine catches it at the callback boundary,
// logs it and ends that callback or routine.
class MissingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene file that cannot be loaded: names the file, the object path and the field.
class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string object, std::string field, const std::string& what)
        : std::runtime_error(file + ": object \"" + object + "\"" + (field.empty() ? "" : ", field \"" + field + "\"") +
                             ": " + what),
          file_(std::move(file)), object_(std::move(object)), field_(std::move(field)) {}
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& field() const { return field_; }

private:
    std::string file_, object_, field_;
};

}  // namespace eng

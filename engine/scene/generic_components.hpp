#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {

// Calls a method by name on a target object when its scene starts (the menu's splash chain).
class CallOnStart : public Component {
public:
    ObjectRef target;  // empty: this object
    std::string method;
    void start() override;
    static void reflect_class();
};

// Loads a scene by name when its `Load` method is called (a button binds to it).
class LoadSceneByName : public Component {
public:
    std::string scene;
    void Load();
    static void reflect_class();
};

}  // namespace eng

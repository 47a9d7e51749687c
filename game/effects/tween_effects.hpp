#pragma once
#include "engine/core/component.hpp"

namespace game {

// Attention effects that each start one endless tween on their own object and then have nothing
// more to do. The tween belongs to the object: removing the effect leaves it running, and another
// tween of the same property replaces it.
//
// They act in start, not awake: start runs once for scene objects and for effects added at run
// time alike, only once the object is shown ("created or first enabled"), and it reads the
// "current" value in the frame whose tween phase takes the start value, after the code that
// added the effect has placed the object.

class selectEffect : public eng::Component {  // pulses a tool that is ready to be dragged
public:
    void start() override;
    static void reflect_class();
};

class ScaleBtnEffect : public eng::Component {  // a small springy pulse of a tappable thing
public:
    void start() override;
    static void reflect_class();
};

class ArrowEffect : public eng::Component {  // breathes x towards 0.98
public:
    void start() override;
    static void reflect_class();
};

class ButtonEffect : public eng::Component {  // rocks to 7 degrees and back
public:
    void start() override;
    static void reflect_class();
};

class HandMove : public eng::Component {  // a hint hand tapping downwards
public:
    void start() override;
    static void reflect_class();
};

class HandRight : public eng::Component {  // a hint hand nudging leftwards and back
public:
    void start() override;
    static void reflect_class();
};

class DownArrowEffect : public eng::Component {  // bobs down 0.2
public:
    void start() override;
    static void reflect_class();
};

class LeftArrowEffect : public eng::Component {  // bobs right 0.2
public:
    void start() override;
    static void reflect_class();
};

class LoopRotate : public eng::Component {  // spins clockwise for ever
public:
    void start() override;
    static void reflect_class();
};

class Rotation : public eng::Component {  // a slow clockwise spin that lasts for minutes
public:
    void start() override;
    static void reflect_class();
};

}  // namespace game

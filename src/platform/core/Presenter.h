#pragma once

namespace Engine {

class Runtime;

/// Draws a frame: the scene, then the UI. Windowed runs attach one; headless runs have none.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void Present(Runtime& runtime) = 0;
};

}  // namespace Engine

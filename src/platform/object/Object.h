#pragma once

#include <memory>

namespace Engine {

/// Shared liveness flag of a scene object. Handles keep it alive after the object itself is gone.
struct LifeToken {
    bool alive = true;
};

/// Base of everything a handle can point at (nodes and components): it owns the liveness token.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    /// False from the moment the object is destroyed, even while its memory still exists.
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace Engine

#pragma once

#include <memory>
#include <string>

namespace Engine {

/// A reference to a loaded resource (a template, a config, a material, a clip, a sprite), named
/// by its resource path in content files. Resources are shared and read-only once loaded. Every
/// copy of a handle shares its path, so copying one (a material swapped in play) never allocates.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> object, std::string path)
        : object_(std::move(object)), path_(std::make_shared<const std::string>(std::move(path))) {}

    const T* Get() const { return object_.get(); }
    const T* operator->() const { return object_.get(); }
    const T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    const std::string& Path() const { return path_ ? *path_ : NoPath(); }
    const std::shared_ptr<const T>& Shared() const { return object_; }

private:
    static const std::string& NoPath() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const T> object_;
    std::shared_ptr<const std::string> path_;
};

}  // namespace Engine

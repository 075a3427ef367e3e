#pragma once

// Plain values written into and read out of a baked file's bytes, in the machine's own byte order:
// baked files are made by the build for the machine that builds them.

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/reflect/Resources.h"

namespace Engine::detail {

template <class T>
void PutValue(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// The value at `at`; the caller has checked that it lies inside `in`.
template <class T>
T GetValue(const std::string& in, size_t at) {
    T value{};
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

/// The resource loader of a baked file type: reads <content>/<path>.bin and hands its bytes to
/// `Baked::FromBytes`; a missing or damaged file is refused with the file named and the reason.
template <class Baked>
std::shared_ptr<const void> LoadBakedFile(Resources& resources, const std::string& path, std::string& error) {
    std::string bytes;
    const std::string file = resources.FilePath(path, ".bin");
    if (!ReadTextFile(file, bytes)) {
        error = file + ": cannot be read";
        return nullptr;
    }
    std::string reason;
    std::shared_ptr<const Baked> baked = Baked::FromBytes(std::move(bytes), reason);
    if (!baked) error = file + ": " + reason;
    return baked;
}

}  // namespace Engine::detail

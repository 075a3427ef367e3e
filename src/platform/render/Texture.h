#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace Engine {

/// An RGBA image with 8 bits per channel, rows bottom-up (the first row is the bottom of the
/// picture, as GL samples it). Loaded from PNG by resource path ("Textures/Felt" ->
/// <assets>/Textures/Felt.png) through Resources; the renderer copies it to the GPU on first use.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);

    /// Decodes PNG (or any format stb_image reads) bytes; null with the reason in `error`.
    static std::shared_ptr<Texture> Decode(const uint8_t* bytes, size_t size, std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Repeat at the edges (tiling) rather than clamp; on by default.
    bool Repeats() const { return repeat_; }

    GpuLink& Gpu() const { return gpu_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    bool repeat_ = true;
    mutable GpuLink gpu_;
};

}  // namespace Engine

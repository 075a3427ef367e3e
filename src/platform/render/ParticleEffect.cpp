/*
 * Simulates a particle effect on the CPU. OnUpdate hands the frame time to Simulate, which first
 * ages and moves the live particles, then turns rate and bursts into EmitOne calls, each adding
 * one particle to particles_. Two flags share the state: emitting_ says new particles are due,
 * while playing_ outlasts it in a one-shot effect until the list is empty. Every random choice
 * draws from rng_, so the order of the draws is part of the result for a given seed.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void ParticleBurst::DescribeFields(TypeBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count).Range(0, kMaxParticles);
}

void ParticleEffect::DescribeFields(TypeBuilder<ParticleEffect>& b) {
    b.MostPerFile(256)  // each is stepped and drawn every frame
        .Field("playOnStart", &ParticleEffect::playOnStart)
        .Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("size", &ParticleEffect::size)
        .Field("colors", &ParticleEffect::colors)
        .Field("colorOverLife", &ParticleEffect::colorOverLife)
        .Field("sizeOverLife", &ParticleEffect::sizeOverLife)
        .Field("rate", &ParticleEffect::rate)
        .Range(0, kMaxParticles)
        .Field("bursts", &ParticleEffect::bursts)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Range(0, kMaxParticles)
        .Enum("shape", &ParticleEffect::shape,
              {{"cone", static_cast<int>(EmitShape::Cone)},
               {"sphere", static_cast<int>(EmitShape::Sphere)},
               {"hemisphere", static_cast<int>(EmitShape::Hemisphere)},
               {"box", static_cast<int>(EmitShape::Box)}})
        .Field("radius", &ParticleEffect::radius)
        .Field("coneAngle", &ParticleEffect::coneAngle)
        .Field("boxSize", &ParticleEffect::boxSize)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("drag", &ParticleEffect::drag)
        .Field("spin", &ParticleEffect::spin)
        .Field("randomRotation", &ParticleEffect::randomRotation)
        .Field("flutter", &ParticleEffect::flutter)
        .Field("stretch", &ParticleEffect::stretch)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Enum("look", &ParticleEffect::look,
              {{"soft", static_cast<int>(ParticleLook::Soft)},
               {"disc", static_cast<int>(ParticleLook::Disc)},
               {"square", static_cast<int>(ParticleLook::Square)},
               {"star", static_cast<int>(ParticleLook::Star)},
               {"spark", static_cast<int>(ParticleLook::Spark)}})
        .Enum("blend", &ParticleEffect::blend,
              {{"alpha", static_cast<int>(ParticleBlend::Alpha)},
               {"additive", static_cast<int>(ParticleBlend::Additive)}})
        .Field("texture", &ParticleEffect::texture)
        .Field("seed", &ParticleEffect::seed);
}

JELLY_COMPONENT(ParticleEffect, "ParticleEffect");

// Seeds the generator from the content seed or, when that is 0, from an FNV-1a hash of the node's
// name, so equal names give equal sequences. Zero is replaced because xorshift would return zero
// forever.
void ParticleEffect::OnCreate() {
    uint32_t hash = 2166136261u;
    for (char c : Node().Name()) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    rng_ = seed != 0 ? static_cast<uint32_t>(seed) : hash;
    if (rng_ == 0) rng_ = 0x9E3779B9u;
}

// Sized while the room loads, also under a node switched on only in play (a mine's blast, an
// enemy's landing puff): a star's sparkle or a hit's burst starts without allocating.
void ParticleEffect::OnInstantiated() { particles_.reserve(static_cast<size_t>(Mathf::Max(maxParticles, 0))); }

void ParticleEffect::OnEnable() {
    GetScene().Enlist(*this);
    if (playOnStart) Play();
}

// Live particles and the playing state are kept, so an effect disabled while playing carries on
// from there when enabled again.
void ParticleEffect::OnDisable() { GetScene().Delist(*this); }

void ParticleEffect::OnUpdate() { Simulate(GetRuntime().Clock().DeltaTime()); }

void ParticleEffect::Play() {
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    // Makes room again in case maxParticles was raised after OnInstantiated reserved the list.
    if (particles_.capacity() < static_cast<size_t>(Mathf::Max(maxParticles, 0))) {
        particles_.reserve(static_cast<size_t>(maxParticles));
    }
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

// Stop has to come first, because Play does nothing while playing_ is set.
void ParticleEffect::Restart() {
    Stop(true);
    Play();
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Runs whether or not the effect is playing, so particles left by Stop or made by a direct Emit
// still move and die.
void ParticleEffect::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move the live particles first, so that new ones start at their emitter this frame.
    Vec3 g = gravity;
    // Gravity is given in world axes, but particles in node space need it in the node's axes.
    if (!worldSpace) g = Node().InverseTransformDirection(gravity);
    // With drag 2 and a 0.1 s step, 0.8 of the velocity stays; the floor at 0 keeps a long step
    // from reversing it.
    float keep = Mathf::Max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that it is stepped too. Removal
            // is cheap but does not keep the list in order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        p.phase += flutter * dt;
        ++i;
    }

    if (emitting_) {
        float cycle = Mathf::Max(duration, 1e-3f);
        float from = cycleTime_;
        float to = from + dt;
        // A one-shot effect earns rate particles only up to the end of its cycle, even when the
        // frame runs past it.
        float emitUntil = looping ? to : Mathf::Min(to, cycle);
        // The fraction is carried between frames: at rate 30 and 1/60 s steps each frame adds 0.5,
        // so one particle appears every second frame.
        rateCarry_ += rate * Mathf::Max(0.0f, emitUntil - from);
        int fromRate = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(fromRate);
        Emit(fromRate);
        // Splits a step at each cycle end so no burst is skipped. Looping with duration 1, from
        // 0.9 and dt 0.3, it fires bursts in [0.9, 1), wraps to 0.2, and the call after the loop
        // covers [0, 0.2).
        while (to >= cycle) {
            EmitBurstsBetween(from, cycle);
            if (!looping) {
                emitting_ = false;
                break;
            }
            to -= cycle;
            from = 0.0f;
        }
        if (emitting_) EmitBurstsBetween(from, to);
        cycleTime_ = emitting_ ? to : cycle;
    }
    // Checked after emission, so a one-shot effect whose last burst has just fired still counts as
    // playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        // The half-open range fires a burst on a step boundary once, not twice. A burst timed at
        // or after the cycle's end never fires.
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
}

void ParticleEffect::EmitOne() {
    // At the cap new particles are dropped, not queued, so a burst may come out short.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec3 position, direction;
    switch (shape) {
        case EmitShape::Cone: {
            float angle = Random01() * 2.0f * Mathf::kPi;
            // The square root spreads starts evenly over the disc; a plain random radius would
            // crowd the centre.
            float r = radius * std::sqrt(Random01());
            position = {r * std::cos(angle), 0.0f, r * std::sin(angle)};
            // A direction inside the cone, evenly over its cap.
            float cosMax = std::cos(coneAngle * Mathf::kDeg2Rad);
            // Picking the cosine evenly, not the angle, avoids crowding round the axis. At
            // coneAngle 60 cosMax is 0.5, so cosTheta runs from 0.5 to 1.
            float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
            float sinTheta = std::sqrt(Mathf::Max(0.0f, 1.0f - cosTheta * cosTheta));
            float around = Random01() * 2.0f * Mathf::kPi;
            direction = {sinTheta * std::cos(around), cosTheta, sinTheta * std::sin(around)};
            break;
        }
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            direction = RandomUnitVector();
            if (shape == EmitShape::Hemisphere) direction.y = std::fabs(direction.y);
            // The cube root fills the ball's volume evenly, and starting along the direction makes
            // each particle fly straight outward.
            position = direction * (radius * std::cbrt(Random01()));
            break;
        }
        case EmitShape::Box: {
            position = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                        (Random01() - 0.5f) * boxSize.z};
            direction = Vec3::Up();
            break;
        }
    }
    // The node's pose is applied once, at birth, so world-space particles do not follow the node
    // afterwards. Only position and rotation are used, so the node's scale does not change the
    // emitter's size.
    if (worldSpace) {
        const SceneNode& node = Node();
        Quat rotation = node.Rotation();
        position = node.Position() + rotation * position;
        direction = rotation * direction;
    }
    Particle p;
    p.position = position;
    p.velocity = direction * RandomRange(speed);
    p.lifetime = Mathf::Max(RandomRange(lifetime), 1e-3f);
    p.size = RandomRange(size);
    if (colors.empty()) {
        p.color = Rgba::White();
    } else {
        // Random01 stays below 1, so three colours give index 0, 1 or 2; the check on the next
        // line holds the index within the list.
        size_t pick = static_cast<size_t>(Random01() * static_cast<float>(colors.size()));
        p.color = colors[pick < colors.size() ? pick : colors.size() - 1];
    }
    p.rotation = randomRotation ? Random01() * 360.0f : 0.0f;
    // The sign is drawn apart from the speed, so a range of 90 to 180 turns particles either way.
    p.spin = RandomRange(spin) * (Random01() < 0.5f ? -1.0f : 1.0f);
    p.phase = Random01();
    particles_.push_back(p);
}

Rgba ParticleEffect::ColorOverLife(float age01) const {
    if (colorOverLife.empty()) return Rgba::White();
    if (colorOverLife.size() == 1) return colorOverLife[0];
    // With three keys, age 0.75 gives x = 1.5: halfway between keys 1 and 2.
    float x = Mathf::Clamp01(age01) * static_cast<float>(colorOverLife.size() - 1);
    size_t i = static_cast<size_t>(x);
    // At age 1 the index is the last key, which has no next one to blend with.
    if (i >= colorOverLife.size() - 1) return colorOverLife.back();
    return Rgba::LerpUnclamped(colorOverLife[i], colorOverLife[i + 1], x - static_cast<float>(i));
}

// Uses the same key spacing as ColorOverLife, with a factor of 1 when there are no keys.
float ParticleEffect::SizeOverLife(float age01) const {
    if (sizeOverLife.empty()) return 1.0f;
    if (sizeOverLife.size() == 1) return sizeOverLife[0];
    float x = Mathf::Clamp01(age01) * static_cast<float>(sizeOverLife.size() - 1);
    size_t i = static_cast<size_t>(x);
    if (i >= sizeOverLife.size() - 1) return sizeOverLife.back();
    return Mathf::LerpUnclamped(sizeOverLife[i], sizeOverLife[i + 1], x - static_cast<float>(i));
}

float ParticleEffect::Random01() {
    // xorshift32: cheap, and the same sequence on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// An even height with an even angle covers the sphere evenly, without bunching at the poles. The
// height goes into y, the axis that the hemisphere shape folds upward.
Vec3 ParticleEffect::RandomUnitVector() {
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * 2.0f * Mathf::kPi;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

}  // namespace Engine

#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace Engine {

/// The most particles one effect may hold or emit at once (and per second): far past what reads on a phone.
constexpr int kMaxParticles = 10000;

/// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    static void DescribeFields(TypeBuilder<ParticleBurst>& b);
};

/// Where new particles start and which way they fly, in the node's local axes: a cone around +Y
/// (flames, fountains), a sphere or upper half sphere of `radius` (bursts), or a box (confetti
/// falling from a sheet).
enum class EmitShape { Cone,
                       Sphere,
                       Hemisphere,
                       Box };
/// How one particle is drawn: a soft round dot, a hard disc, a square (confetti), a five-point
/// star or a spark stretched along its velocity.
enum class ParticleLook { Soft,
                          Disc,
                          Square,
                          Star,
                          Spark };
enum class ParticleBlend { Alpha,
                           Additive };

/// One live particle (world space, or node space when the effect is not in world space).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    Rgba color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // degrees, about the view axis
    float spin = 0.0f;      // degrees per second
    float phase = 0.0f;     // of the confetti flip, in turns
};

/// A particle effect: one-shot bursts and looping emission, colour and size over each
/// particle's life, gravity and drag. It simulates on the frame clock in headless runs exactly
/// as in a window (drawing is the only difference), so game logic sees IsPlaying the same way.
///
/// Playing: Play starts an emission cycle of `duration` seconds (repeated when looping) unless
/// the effect is already playing. A one-shot effect keeps playing until its last particle dies.
/// Stop ends emission and playing at once; live particles fly on unless cleared.
/// The public fields are the content fields; changes apply to particles emitted afterwards.
class ParticleEffect : public Component {
public:
    static void DescribeFields(TypeBuilder<ParticleEffect>& b);

    bool playOnStart = true;  // plays whenever the component becomes active and enabled
    bool looping = false;
    float duration = 1.0f;
    Vec2 lifetime = {1.0f, 1.0f};     // seconds, random in [x, y]
    Vec2 speed = {2.0f, 4.0f};        // units per second
    Vec2 size = {0.5f, 1.0f};         // world units
    std::vector<Rgba> colors;         // start colour picked at random; white when empty
    std::vector<Rgba> colorOverLife;  // tint over life, keys evenly spaced; none: constant
    std::vector<float> sizeOverLife;  // size factor over life, keys evenly spaced; none: 1
    float rate = 0.0f;                // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    EmitShape shape = EmitShape::Cone;
    float radius = 0.0f;      // cone base, sphere
    float coneAngle = 25.0f;  // degrees off +Y
    Vec3 boxSize = {1, 1, 1};
    Vec3 gravity = {0, 0, 0};  // world units per second squared
    float drag = 0.0f;         // fraction of velocity lost per second
    Vec2 spin = {0, 0};        // degrees per second, random in [x, y]
    bool randomRotation = false;
    float flutter = 0.0f;  // confetti flips per second
    float stretch = 0.0f;  // spark length added per unit of speed
    bool worldSpace = true;
    ParticleLook look = ParticleLook::Soft;
    ParticleBlend blend = ParticleBlend::Alpha;
    Asset<Texture> texture;  // replaces the drawn shape when set
    int seed = 0;            // 0: derived from the node's name

    /// Starts emitting, unless already playing.
    void Play();
    /// Stops emitting and playing; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    /// Stop(true), then Play().
    void Restart();
    /// Removes every live particle.
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    /// Advances the effect by `dt` seconds (the frame update calls this with the frame time).
    void Simulate(float dt);

    /// The tint and the size factor of a particle at `age01` of its life.
    Rgba ColorOverLife(float age01) const;
    float SizeOverLife(float age01) const;

protected:
    void OnInstantiated() override;
    void OnCreate() override;
    // On the scene's list of effects while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void EmitBurstsBetween(float from, float to);
    void EmitOne();
    float Random01();
    float RandomRange(Vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    Vec3 RandomUnitVector();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    uint32_t rng_ = 0;
};

}  // namespace Engine

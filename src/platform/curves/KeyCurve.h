#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

/// Which sides of a key use their weight; an unweighted side behaves as weight 1/3.
enum class WeightedMode { None = 0,
                          In = 1,
                          Out = 2,
                          Both = 3 };

/// One control point of a KeyCurve. Tangents are slopes (value per unit time); weights are fractions of the
/// neighbouring segment's length and only count on the sides named by weightedMode.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0, inWeight = 0, outWeight = 0;
    WeightedMode weightedMode = WeightedMode::None;
};

/// A keyframed float curve: cubic segments between keys kept sorted by time, flat before the first key and after
/// the last. Evaluation never allocates, and Clear keeps the storage, so a curve rebuilt every frame stays
/// allocation-free once its capacity has grown.
class KeyCurve {
public:
    KeyCurve() = default;
    /// A curve over the given keys, sorted by time; of keys sharing a time only the first is kept.
    explicit KeyCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static KeyCurve Linear(float t0, float v0, float t1, float v1);
    /// The value v held from t0 to t1.
    static KeyCurve Constant(float t0, float t1, float v);
    /// An ease in and out from (t0, v0) to (t1, v1) with flat tangents; a single key when t0 == t1.
    static KeyCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts an unweighted key with smooth tangents, then re-smooths its two neighbours. Returns its index, or
    /// −1 (curve unchanged) when a key already sits at exactly that time or the time is NaN.
    int AddKey(float time, float value);
    /// Inserts the key as given, tangents and weights untouched. Returns its index, or −1 (curve unchanged) when a
    /// key already sits at exactly that time or the time is NaN.
    int AddKey(const Keyframe& key);
    /// Removes key `index`; out-of-range indices are ignored. The other keys keep their tangents.
    void RemoveKey(int index);
    /// Replaces key `index` by `key` and returns where it now sits. If another key already has key.time, the
    /// replacement keeps the old key's time instead. Returns −1 for an out-of-range index.
    int MoveKey(int index, Keyframe key);
    /// Removes every key but keeps the storage.
    void Clear() { keys_.clear(); }
    /// Makes room for `count` keys.
    void Reserve(std::size_t count) { keys_.reserve(count); }
    /// Sets the tangents of key `index` to the mean of the slopes towards its neighbours (one-sided at the ends,
    /// 0 for a lone key). This is the rule AddKey(time, value) uses.
    void SmoothTangents(int index);

    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }

    /// The curve's value at time t: 0 with no keys, the first or last value outside the keys (and for NaN t,
    /// the first), otherwise the segment's cubic. An infinite tangent on either side makes the segment a step
    /// that holds its left value.
    float Evaluate(float t) const;

private:
    // Index at which a key of this time belongs, or −1 when one already has exactly this time.
    int InsertionIndex(float time) const;
    static float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float t);

    std::vector<Keyframe> keys_;
};

}  // namespace Engine

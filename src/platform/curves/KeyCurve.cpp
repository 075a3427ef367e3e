/*
 * Builds and samples a float curve over keys sorted by time. The constructor sorts and drops
 * duplicates in one pass; keys added later go through InsertionIndex, which finds the slot by
 * binary search and refuses a time already taken. Evaluate relies on that order to find the two
 * keys around t, and SmoothTangents relies on distinct times when it divides by their difference.
 * EvaluateSegment then computes the value, directly for an unweighted segment and through
 * SolveBezierParameter when either facing side has a weight.
 */
#include "platform/curves/KeyCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

// A cubic Hermite segment equals a Bézier whose inner control points sit a third of the way in
// from each end, so this weight makes an unweighted side agree with the direct formula in
// EvaluateSegment.
constexpr float kUnweighted = 1.0f / 3.0f;

bool HasOutWeight(const Keyframe& k) {
    return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both;
}

bool HasInWeight(const Keyframe& k) {
    return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both;
}

// The negated comparison also turns a NaN weight into 0, which a plain w <= 0 would let through.
double ClampWeight(float w) {
    // Weights in [0, 1] keep the time polynomial monotonic, so the solve below has a single root.
    if (!(w > 0.0f)) return 0.0;
    if (w > 1.0f) return 1.0;
    return w;
}

// Cubic Bézier with control values 0, a, b, 1 at parameter u, and its derivative.
double BezierTime(double a, double b, double u) {
    double v = 1.0 - u;
    return 3.0 * v * v * u * a + 3.0 * v * u * u * b + u * u * u;
}

double BezierTimeSlope(double a, double b, double u) {
    double v = 1.0 - u;
    return 3.0 * v * v * a + 6.0 * v * u * (b - a) + 3.0 * u * u * (1.0 - b);
}

// The parameter u in [0, 1] whose time is s: Newton steps, falling back to bisection whenever a step would
// leave the bracket (flat spots happen when a weight is 0 or 1).
double SolveBezierParameter(double a, double b, double s) {
    // The root stays between lo and hi: the time runs from 0 to 1 without falling, so a positive
    // error means u is too large and a negative one too small.
    double lo = 0.0;
    double hi = 1.0;
    double u = s;
    for (int i = 0; i < 32; ++i) {
        double err = BezierTime(a, b, u) - s;
        if (std::fabs(err) < 1e-9) break;
        if (err > 0.0) hi = u;
        else lo = u;
        double slope = BezierTimeSlope(a, b, u);
        // A slope near zero would divide by almost nothing, so -1 marks the step as unusable: it
        // can never exceed lo, which forces the midpoint.
        double next = slope > 1e-12 ? u - err / slope : -1.0;
        u = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
    }
    return u;
}

}  // namespace

KeyCurve::KeyCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort has to be stable: std::unique keeps the first key of each equal-time run, and that
    // must be the first one the caller gave.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& l, const Keyframe& r) { return l.time < r.time; });
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& l, const Keyframe& r) { return l.time == r.time; }),
                keys_.end());
}

KeyCurve KeyCurve::Linear(float t0, float v0, float t1, float v1) {
    KeyCurve curve;
    // Equal times would make the slope below divide by zero.
    if (t0 == t1) {
        curve.AddKey(Keyframe{t0, v0});
        return curve;
    }
    float slope = (v1 - v0) / (t1 - t0);
    curve.Reserve(2);
    curve.AddKey(Keyframe{t0, v0, slope, slope});
    curve.AddKey(Keyframe{t1, v1, slope, slope});
    return curve;
}

KeyCurve KeyCurve::Constant(float t0, float t1, float v) {
    KeyCurve curve;
    curve.Reserve(2);
    curve.AddKey(Keyframe{t0, v});
    curve.AddKey(Keyframe{t1, v});  // refused when t1 == t0, leaving one key
    return curve;
}

KeyCurve KeyCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    KeyCurve curve;
    curve.Reserve(2);
    // The Keyframe overload leaves the default zero tangents alone, whereas AddKey(time, value)
    // would smooth both into the slope of a straight line. From (0, 0) to (1, 1) the curve gives
    // 0.15625 at t = 0.25.
    curve.AddKey(Keyframe{t0, v0});
    curve.AddKey(Keyframe{t1, v1});
    return curve;
}

int KeyCurve::InsertionIndex(float time) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) return -1;
    return static_cast<int>(it - keys_.begin());
}

int KeyCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe{time, value});
    if (index < 0) return index;
    SmoothTangents(index);
    if (index > 0) SmoothTangents(index - 1);
    if (index + 1 < Length()) SmoothTangents(index + 1);
    return index;
}

int KeyCurve::AddKey(const Keyframe& key) {
    // NaN compares false with everything, so InsertionIndex would answer 0 instead of refusing it,
    // and the key would break the sort order.
    if (std::isnan(key.time)) return -1;
    int index = InsertionIndex(key.time);
    if (index < 0) return index;
    keys_.insert(keys_.begin() + index, key);
    return index;
}

void KeyCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

int KeyCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= Length()) return -1;
    Keyframe old = keys_[static_cast<std::size_t>(index)];
    // The old key leaves before the time is tested, so a replacement that keeps its own time does
    // not clash with itself.
    keys_.erase(keys_.begin() + index);
    if (std::isnan(key.time) || InsertionIndex(key.time) < 0) key.time = old.time;
    // The old key's slot is free again, so this insert cannot be refused.
    return AddKey(key);
}

void KeyCurve::SmoothTangents(int index) {
    if (index < 0 || index >= Length()) return;
    auto i = static_cast<std::size_t>(index);
    float tangent = 0.0f;
    bool hasPrev = i > 0;
    bool hasNext = i + 1 < keys_.size();
    auto slope = [this](std::size_t a, std::size_t b) {
        return (keys_[b].value - keys_[a].value) / (keys_[b].time - keys_[a].time);
    };
    if (hasPrev && hasNext) {
        // The two slopes count equally however long their segments are: keys (0, 0), (1, 2), (3,
        // 2) have slopes 2 and 0, so the middle tangent is 1.
        tangent = 0.5f * (slope(i - 1, i) + slope(i, i + 1));
    } else if (hasPrev) {
        tangent = slope(i - 1, i);
    } else if (hasNext) {
        tangent = slope(i, i + 1);
    }
    keys_[i].inTangent = tangent;
    keys_[i].outTangent = tangent;
}

float KeyCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(t > first.time)) return first.value;
    if (t >= last.time) return last.value;
    // First key strictly after t; it exists because t < last.time, and it is not the first key.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float value, const Keyframe& k) { return value < k.time; });
    return EvaluateSegment(*(next - 1), *next, t);
}

float KeyCurve::EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float t) {
    float dt = k1.time - k0.time;
    if (dt == 0.0f) return k0.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float s = (t - k0.time) / dt;
    // Tangents are slopes per unit time while s runs from 0 to 1, so they are scaled by the
    // segment's length.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float v0 = k0.value;
    float v1 = k1.value;

    if (!HasOutWeight(k0) && !HasInWeight(k1)) {
        float s2 = s * s;
        float s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 + (s3 - s2) * m1;
    }

    double w0 = HasOutWeight(k0) ? ClampWeight(k0.outWeight) : kUnweighted;
    double w1 = HasInWeight(k1) ? ClampWeight(k1.inWeight) : kUnweighted;
    // Time and value are both Béziers in u, so u is found from the time and then used for the
    // value. The right weight is measured back from k1, hence 1 - w1. With w0 = 0.5, dt = 3 and an
    // out tangent of 2, m0 is 6 and the first inner point lies halfway along the segment at v0 +
    // 3.
    double u = SolveBezierParameter(w0, 1.0 - w1, s);
    double p1 = v0 + w0 * m0;
    double p2 = v1 - w1 * m1;
    double v = 1.0 - u;
    return static_cast<float>(v * v * v * v0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * v1);
}

}  // namespace Engine

#pragma once

/// Sine, cosine and their inverses computed with nothing but IEEE additions, multiplications,
/// divisions and square roots, so they give the same bits on every machine and in the browser.
/// The C library's versions do not: glibc and the browser build's library round some results
/// differently, and glibc itself picks other code on processors with fused multiply-add, so a
/// room's recorded solution would end elsewhere. Everything the simulation turns through an angle
/// calls these (and so does Bullet: see TrigLibm.cpp). Radians throughout.
///
/// The float versions work in double and round once, so they are correctly rounded but for the
/// rarest halfway cases; the double versions are within a few units in the last place. Angles
/// beyond about a million radians lose accuracy (never their sameness everywhere).
namespace Engine::Trig {

float Sin(float radians);
float Cos(float radians);
/// Sin and Cos of one angle, as the two calls would give them.
void SinCos(float radians, float& sine, float& cosine);
float Tan(float radians);
/// In [−π/2, π/2]; NaN outside [−1, 1].
float Asin(float v);
/// In [0, π]; NaN outside [−1, 1].
float Acos(float v);
/// In [−π/2, π/2].
float Atan(float v);
/// The angle of (x, y) from the x axis, in [−π, π], with the C library's signs at zeros and infinities.
float Atan2(float y, float x);

double Sin(double radians);
double Cos(double radians);
double Tan(double radians);
double Asin(double v);
double Acos(double v);
double Atan(double v);
double Atan2(double y, double x);

}  // namespace Engine::Trig

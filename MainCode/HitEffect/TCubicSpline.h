// A natural cubic spline through n knots (positions ascending), for the
// after-image ribbon: Init copies the knots, Compute solves for the second
// derivatives (0 at both ends), Evaluate reads the curve, extended by straight
// lines beyond the end knots.
#pragma once

#include <cstdint>
#include <vector>

class TCubicSpline {
 public:
  void Init(uint32_t n, const double* x, const double* y);
  void Compute();
  double Evaluate(double t) const;
  void Release();

  bool IsValid() const { return valid != 0; }
  uint32_t GetCount() const { return count; }
  // The second derivative at knot i (after Compute).
  double GetSecondDerivative(uint32_t i) const { return m[i]; }

 private:
  // The curve's slope at knot i, from the interval beside it.
  double SlopeAt(uint32_t i) const;

  uint32_t valid = 0;
  uint32_t count = 0;
  std::vector<double> x, y, h, mu, lambda, slope, d, m, a, b, c, r;
};

/*
 * Solves and evaluates a natural cubic spline. Init, Compute and Evaluate must run in that order,
 * since each reads the arrays filled before it; Init may be called again for new knots.
 */
#include "HitEffect/TCubicSpline.h"

void TCubicSpline::Init(uint32_t n, const double* knotX, const double* knotY) {
  valid = 1;
  count = n;
  for (std::vector<double>* array : {&x, &y, &h, &mu, &lambda, &slope, &d, &m, &a, &b, &c, &r}) array->assign(n, 0.0);
  for (uint32_t i = 0; i < n; ++i) {
    x[i] = knotX[i];
    y[i] = knotY[i];
  }
}

void TCubicSpline::Compute() {
  const uint32_t n = count;
  if (n < 2) return;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    // Two knots at the same position would divide by zero here, so the positions must strictly
    // ascend.
    slope[i] = (y[i + 1] - y[i]) / h[i];
  }
  for (uint32_t i = 1; i + 1 < n; ++i) {
    mu[i] = h[i - 1] / (h[i - 1] + h[i]);
    lambda[i] = 1.0 - mu[i];
    d[i] = 6.0 * (slope[i] - slope[i - 1]) / (h[i - 1] + h[i]);
  }
  for (uint32_t i = 0; i < n; ++i) {
    b[i] = 2.0;
    const bool inner = i > 0 && i + 1 < n;
    a[i] = inner ? mu[i] : 0.0;
    c[i] = inner ? lambda[i] : 0.0;
    r[i] = inner ? d[i] : 0.0;
  }
  // Elimination from the last row: M(i+1) = alpha(i) M(i) + beta(i).
  std::vector<double> alpha(n, 0.0);
  std::vector<double> beta(n, 0.0);
  alpha[n - 2] = -a[n - 1] / b[n - 1];
  beta[n - 2] = r[n - 1] / b[n - 1];
  // Knots 0, 1, 2 with values 0, 1, 0 give r[1] = -6, q = 2, alpha[0] = -0.25 and beta[0] = -3, so
  // the second derivatives become 0, -3, 0.
  for (uint32_t i = n - 2; i >= 1; --i) {
    const double q = c[i] * alpha[i] + b[i];
    alpha[i - 1] = -a[i] / q;
    beta[i - 1] = (r[i] - c[i] * beta[i]) / q;
  }
  m[0] = 0.0;
  for (uint32_t i = 0; i + 1 < n; ++i) m[i + 1] = alpha[i] * m[i] + beta[i];
}

double TCubicSpline::SlopeAt(uint32_t i) const {
  if (i + 1 < count) return slope[i] - h[i] * (2.0 * m[i] + m[i + 1]) / 6.0;
  return slope[i - 1] + h[i - 1] * (m[i - 1] + 2.0 * m[i]) / 6.0;
}

double TCubicSpline::Evaluate(double t) const {
  const uint32_t n = count;
  uint32_t i = 0;
  while (i < n && x[i] < t) ++i;
  // A position on the first knot also lands here and yields y[0].
  if (i == 0) return y[0] + (t - x[0]) * SlopeAt(0);
  if (i == n) return y[n - 1] + (t - x[n - 1]) * SlopeAt(n - 1);
  // Here t lies above x[j] and at most at x[j + 1]. With the knots 0, 1, 2 above, t = 0.5 gives j
  // = 0 and 1.5 * 0.5 - 0.375 / 6 = 0.6875.
  const uint32_t j = i - 1;
  const double left = x[j + 1] - t;
  const double right = t - x[j];
  const double step = h[j];
  return (y[j] - m[j] * step * step / 6.0) * left / step + (y[j + 1] - m[j + 1] * step * step / 6.0) * right / step +
         (m[j] * left * left * left + m[j + 1] * right * right * right) / (6.0 * step);
}

void TCubicSpline::Release() {
  valid = 0;
  count = 0;
  for (std::vector<double>* array : {&x, &y, &h, &mu, &lambda, &slope, &d, &m, &a, &b, &c, &r}) {
    array->clear();
    array->shrink_to_fit();
  }
}

#include "native/driving/src/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace driving {
namespace {
constexpr int kMaxPasses = 12;
constexpr double kPivotEpsilon = 1e-14;

double Tolerance(double a, double b) {
  return 1e-9 * (std::fabs(a) + std::fabs(b)) + 1e-14;
}
}  // namespace

void ContactSolver::Begin(const Velocities& inverse_mass, int dofs) {
  dofs_ = std::clamp(dofs, 0, kMaxDofs);
  rows_ = 0;
  inverse_mass_ = inverse_mass;
  rows_changed_ = true;
}

void ContactSolver::SetCompliance(int row, double compliance) {
  if (row < 0 || row >= rows_) return;
  compliance_[row] = std::isfinite(compliance) ? std::max(compliance, 0.0) : 0.0;
}

void ContactSolver::SetBounds(int row, double lo, double hi) {
  if (row < 0 || row >= rows_ || partner_[row] >= 0) return;
  lo_[row] = std::min(lo, hi);
  hi_[row] = std::max(lo, hi);
}

void ContactSolver::SetEllipse(int first_row, double limit_a, double limit_b) {
  if (first_row < 0 || first_row + 1 >= rows_ || partner_[first_row] != first_row + 1) return;
  const int b = first_row + 1;
  limit_[first_row] = std::max(limit_a, 0.0);
  limit_[b] = std::max(limit_b, 0.0);
  lo_[first_row] = -limit_[first_row];
  hi_[first_row] = limit_[first_row];
  lo_[b] = -limit_[b];
  hi_[b] = limit_[b];
}

void ContactSolver::WarmStart() {
  // The same rows as in the last Solve (the next substep) most likely end in the same active
  // set: starting there usually settles in a single pass.
  for (int i = 0; i < rows_; ++i) {
    if (state_[i] == State::kAtLo) lambda_[i] = lo_[i];
    if (state_[i] == State::kAtHi) lambda_[i] = hi_[i];
  }
  for (int i = 0; i < rows_; ++i) {
    if (state_[i] == State::kOnEllipse && partner_[i] > i) SolvePair(i);
  }
}

int ContactSolver::AddRow(const Term* terms, int count, double compliance) {
  rows_changed_ = true;
  const int row = rows_++;
  jacobian_[row].fill(0.0);
  for (int i = 0; i < std::min(count, kMaxTerms); ++i) {
    if (terms[i].dof >= 0 && terms[i].dof < dofs_) jacobian_[row][terms[i].dof] += terms[i].coefficient;
  }
  compliance_[row] = std::isfinite(compliance) ? std::max(compliance, 0.0) : 0.0;
  partner_[row] = -1;
  limit_[row] = 0.0;
  lo_[row] = 0.0;
  hi_[row] = 0.0;
  state_[row] = State::kFree;
  lambda_[row] = 0.0;
  return row;
}

int ContactSolver::AddBoxRow(const Term* terms, int count, double compliance, double lo, double hi) {
  if (rows_ >= kMaxRows) return -1;
  const int row = AddRow(terms, count, compliance);
  lo_[row] = std::min(lo, hi);
  hi_[row] = std::max(lo, hi);
  return row;
}

int ContactSolver::AddEllipsePair(const Term* terms_a, int count_a, const Term* terms_b, int count_b,
                                  double compliance_a, double compliance_b, double limit_a, double limit_b) {
  if (rows_ + 2 > kMaxRows) return -1;
  const int a = AddRow(terms_a, count_a, compliance_a);
  const int b = AddRow(terms_b, count_b, compliance_b);
  partner_[a] = b;
  partner_[b] = a;
  limit_[a] = std::max(limit_a, 0.0);
  limit_[b] = std::max(limit_b, 0.0);
  lo_[a] = -limit_[a];
  hi_[a] = limit_[a];
  lo_[b] = -limit_[b];
  hi_[b] = limit_[b];
  return a;
}

void ContactSolver::BuildCoupling() {
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (int d = 0; d < dofs_; ++d) sum += jacobian_[i][d] * inverse_mass_[d] * jacobian_[j][d];
      coupling_[i][j] = sum;
      coupling_[j][i] = sum;
    }
  }
}

void ContactSolver::BuildSystem(const Velocities& velocity) {
  for (int i = 0; i < rows_; ++i) {
    a_[i] = coupling_[i];
    // Rigid rows acting on the same degrees of freedom can be redundant (a braked wheel
    // held by an engaged, stopped engine); a whisper of compliance keeps the system regular.
    a_[i][i] += compliance_[i] + 1e-9 * a_[i][i] + 1e-12;
    double b = 0.0;
    for (int d = 0; d < dofs_; ++d) b += jacobian_[i][d] * velocity[d];
    b_[i] = b;
  }
}

void ContactSolver::SolveFree() {
  std::array<int, kMaxRows> free_rows;
  std::array<int, kMaxRows> held_rows;
  int n = 0;
  int held = 0;
  for (int i = 0; i < rows_; ++i) {
    if (state_[i] == State::kFree) {
      free_rows[n++] = i;
    } else {
      held_rows[held++] = i;
    }
  }
  if (n == 0) return;
  std::array<double, kMaxRows> y;
  for (int r = 0; r < n; ++r) {
    const int i = free_rows[r];
    double sum = -b_[i];
    for (int h = 0; h < held; ++h) sum -= a_[i][held_rows[h]] * lambda_[held_rows[h]];
    y[r] = sum;
  }
  Factorise(free_rows, n, y);
  std::array<double, kMaxRows> x;
  for (int r = n - 1; r >= 0; --r) {
    if (zeroed_[r]) {
      x[r] = 0.0;
      continue;
    }
    double sum = y[r];
    for (int k = r + 1; k < n; ++k) sum -= factor_[r][k] * x[k];
    x[r] = sum / factor_[r][r];
  }
  for (int r = 0; r < n; ++r) lambda_[free_rows[r]] = std::isfinite(x[r]) ? x[r] : 0.0;
}

void ContactSolver::Factorise(const std::array<int, kMaxRows>& free_rows, int n,
                              std::array<double, kMaxRows>& y) {
  // The free block of A is symmetric positive definite (compliance and the regularisation on
  // its diagonal), so a Cholesky factorisation needs no pivoting. Column by column, each
  // column's update of the remaining block at once: every entry still takes its products in
  // the order of the columns, yet the entries' updates are independent of each other and
  // run side by side. factor_[c][r] holds L(r, c), r >= c, only the free block is touched.
  // The forward substitution L y = rhs rides along, turning `y` from the right-hand side
  // into the solution.
  for (int c = 0; c < n; ++c) {
    const std::array<double, kMaxRows>& source = a_[free_rows[c]];
    for (int r = c; r < n; ++r) factor_[c][r] = source[free_rows[r]];
  }
  for (int j = 0; j < n; ++j) {
    std::array<double, kMaxRows>& column = factor_[j];
    zeroed_[j] = column[j] < kPivotEpsilon;
    if (zeroed_[j]) {
      // Degenerate: this impulse stays zero.
      column[j] = 1.0;
      for (int r = j + 1; r < n; ++r) column[r] = 0.0;
    } else {
      column[j] = std::sqrt(column[j]);
      const double pivot = column[j];
      for (int r = j + 1; r < n; ++r) column[r] /= pivot;
    }
    y[j] = zeroed_[j] ? 0.0 : y[j] / column[j];
    for (int r = j + 1; r < n; ++r) y[r] -= column[r] * y[j];
    for (int c = j + 1; c < n; ++c) {
      const double scale = column[c];
      std::array<double, kMaxRows>& target = factor_[c];
      for (int r = c; r < n; ++r) target[r] -= column[r] * scale;
    }
  }
}

bool ContactSolver::ClampViolations() {
  bool changed = false;
  for (int i = 0; i < rows_; ++i) {
    if (state_[i] != State::kFree) continue;
    const int p = partner_[i];
    if (p < 0) {
      if (lambda_[i] > hi_[i]) {
        lambda_[i] = hi_[i];
        state_[i] = State::kAtHi;
        changed = true;
      } else if (lambda_[i] < lo_[i]) {
        lambda_[i] = lo_[i];
        state_[i] = State::kAtLo;
        changed = true;
      }
      continue;
    }
    if (p < i || state_[p] != State::kFree) continue;
    if (limit_[i] <= 0.0 || limit_[p] <= 0.0) {
      lambda_[i] = lambda_[p] = 0.0;
      state_[i] = state_[p] = State::kOnEllipse;
      changed = true;
      continue;
    }
    const double u = lambda_[i] / limit_[i];
    const double v = lambda_[p] / limit_[p];
    const double s = u * u + v * v;
    if (s > 1.0) {
      const double scale = 1.0 / std::sqrt(s);
      lambda_[i] *= scale;
      lambda_[p] *= scale;
      state_[i] = state_[p] = State::kOnEllipse;
      changed = true;
    }
  }
  return changed;
}

bool ContactSolver::ReleaseRows() {
  bool changed = false;
  for (int i = 0; i < rows_; ++i) {
    if (state_[i] != State::kAtLo && state_[i] != State::kAtHi) continue;
    double r = b_[i];
    for (int j = 0; j < rows_; ++j) r += a_[i][j] * lambda_[j];
    const double tol = Tolerance(b_[i], a_[i][i] * lambda_[i]);
    // At the upper bound the row must still want more impulse (r <= 0), at the lower less.
    if ((state_[i] == State::kAtHi && r > tol) || (state_[i] == State::kAtLo && r < -tol)) {
      state_[i] = State::kFree;
      changed = true;
    }
  }
  return changed;
}

void ContactSolver::SolvePair(int a) {
  const int b = partner_[a];
  if (limit_[a] <= 0.0 || limit_[b] <= 0.0) return;
  double ra = b_[a];
  double rb = b_[b];
  for (int j = 0; j < rows_; ++j) {
    if (j == a || j == b) continue;
    ra += a_[a][j] * lambda_[j];
    rb += a_[b][j] * lambda_[j];
  }
  const double det = a_[a][a] * a_[b][b] - a_[a][b] * a_[a][b];
  if (!(std::fabs(det) > kPivotEpsilon)) return;
  const double x = (-ra * a_[b][b] + rb * a_[a][b]) / det;
  const double y = (-rb * a_[a][a] + ra * a_[a][b]) / det;
  const double u = x / limit_[a];
  const double v = y / limit_[b];
  const double s = u * u + v * v;
  if (s <= 1.0) {
    lambda_[a] = x;
    lambda_[b] = y;
    state_[a] = state_[b] = State::kFree;
    return;
  }
  const double scale = 1.0 / std::sqrt(s);
  lambda_[a] = x * scale;
  lambda_[b] = y * scale;
}

void ContactSolver::Solve(Velocities& velocity) {
  if (rows_ == 0) return;
  const bool warm = !rows_changed_;
  if (rows_changed_) BuildCoupling();
  rows_changed_ = false;
  BuildSystem(velocity);
  if (warm) WarmStart();
  SolveFree();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool changed = ClampViolations();
    if (!changed) changed = ReleaseRows();
    for (int i = 0; i < rows_; ++i) {
      if (state_[i] != State::kOnEllipse || partner_[i] < i) continue;
      const double before_a = lambda_[i];
      const double before_b = lambda_[partner_[i]];
      SolvePair(i);
      const bool moved =
          std::fabs(lambda_[i] - before_a) > Tolerance(before_a, limit_[i]) ||
          std::fabs(lambda_[partner_[i]] - before_b) > Tolerance(before_b, limit_[partner_[i]]);
      changed = changed || moved || state_[i] == State::kFree;
    }
    if (!changed) break;
    SolveFree();
  }
  // Whatever the active set ended at, the impulses stay within their limits.
  for (int i = 0; i < rows_; ++i) {
    const int p = partner_[i];
    if (p < 0) {
      lambda_[i] = std::clamp(lambda_[i], lo_[i], hi_[i]);
    } else if (p > i) {
      const double u = limit_[i] > 0.0 ? lambda_[i] / limit_[i] : 0.0;
      const double v = limit_[p] > 0.0 ? lambda_[p] / limit_[p] : 0.0;
      const double s = u * u + v * v;
      if (limit_[i] <= 0.0 || limit_[p] <= 0.0) {
        lambda_[i] = lambda_[p] = 0.0;
      } else if (s > 1.0) {
        lambda_[i] /= std::sqrt(s);
        lambda_[p] /= std::sqrt(s);
      }
    }
  }
  // Row by row, so that the degrees of freedom sum side by side (each in the rows' order).
  Velocities impulse{};
  for (int i = 0; i < rows_; ++i) {
    for (int d = 0; d < kMaxDofs; ++d) impulse[d] += jacobian_[i][d] * lambda_[i];
  }
  for (int d = 0; d < dofs_; ++d) velocity[d] += inverse_mass_[d] * impulse[d];
}

double ContactSolver::RowVelocity(int row, const Velocities& velocity) const {
  double w = 0.0;
  for (int d = 0; d < dofs_; ++d) w += jacobian_[row][d] * velocity[d];
  return w;
}

}  // namespace driving

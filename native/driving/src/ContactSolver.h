#pragma once

#include <array>

namespace driving {

/// Small dense solver for velocity constraints with friction limits, exact for the handful
/// of rows a car has. Each row couples a few degrees of freedom; its impulse drives the row's
/// velocity (plus compliance x impulse) to zero within box bounds, or within an ellipse
/// shared with a partner row (a tyre's combined grip). Solved directly with an active set,
/// so stiff couplings between light wheels and heavy body or engine converge in one go,
/// where an iterative solver would need hundreds of sweeps.
class ContactSolver {
 public:
  static constexpr int kMaxDofs = 8;
  static constexpr int kMaxRows = 16;
  static constexpr int kMaxTerms = 5;
  using Velocities = std::array<double, kMaxDofs>;

  struct Term {
    int dof = 0;
    double coefficient = 0.0;
  };

  /// Starts a new set of rows over `dofs` degrees of freedom with these inverse masses.
  void Begin(const Velocities& inverse_mass, int dofs);
  /// Adds a row with impulse bounds [lo, hi]; returns its index, or -1 when full.
  int AddBoxRow(const Term* terms, int count, double compliance, double lo, double hi);
  /// Adds two rows whose impulses share the ellipse (a/limit_a)^2 + (b/limit_b)^2 <= 1;
  /// returns the first row's index (the second follows), or -1 when full.
  int AddEllipsePair(const Term* terms_a, int count_a, const Term* terms_b, int count_b, double compliance_a,
                     double compliance_b, double limit_a, double limit_b);
  /// Changes a row's compliance, bounds, or a pair's ellipse, keeping its coupling: the
  /// next Solve then reuses the coupling matrix and starts from the last active set.
  void SetCompliance(int row, double compliance);
  void SetBounds(int row, double lo, double hi);
  void SetEllipse(int first_row, double limit_a, double limit_b);
  /// Solves the rows against `velocity` and applies the impulses to it.
  void Solve(Velocities& velocity);

  /// Impulse of a row after Solve.
  [[nodiscard]] double Impulse(int row) const { return lambda_[row]; }
  /// Relative velocity of a row for the given velocities (after Solve: the remaining slip).
  [[nodiscard]] double RowVelocity(int row, const Velocities& velocity) const;
  [[nodiscard]] int Rows() const { return rows_; }

 private:
  enum class State { kFree, kAtLo, kAtHi, kOnEllipse };

  int AddRow(const Term* terms, int count, double compliance);
  void BuildCoupling();
  void BuildSystem(const Velocities& velocity);
  void WarmStart();
  void SolveFree();
  void Factorise(const std::array<int, kMaxRows>& free_rows, int n, std::array<double, kMaxRows>& y);
  void SolvePair(int a);
  bool ClampViolations();
  bool ReleaseRows();

  int dofs_ = 0;
  int rows_ = 0;
  Velocities inverse_mass_{};
  std::array<std::array<double, kMaxDofs>, kMaxRows> jacobian_{};
  std::array<double, kMaxRows> compliance_{};
  std::array<double, kMaxRows> lo_{};
  std::array<double, kMaxRows> hi_{};
  std::array<int, kMaxRows> partner_{};  // the ellipse partner's row, -1 for box rows
  std::array<double, kMaxRows> limit_{};
  std::array<State, kMaxRows> state_{};
  bool rows_changed_ = true;  // since the last Solve: rebuild the coupling, start cold
  std::array<std::array<double, kMaxRows>, kMaxRows> coupling_{};  // J M^-1 J^T
  std::array<std::array<double, kMaxRows>, kMaxRows> a_{};
  std::array<double, kMaxRows> b_{};
  std::array<double, kMaxRows> lambda_{};
  // Cholesky factor of the free block of A (by columns) and which of its pivots degenerated.
  std::array<std::array<double, kMaxRows>, kMaxRows> factor_{};
  std::array<bool, kMaxRows> zeroed_{};
};

}  // namespace driving

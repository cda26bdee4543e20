#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// A rectangular block of terrain heights, row after row: row r, column c is
/// values[r * cols + c]. Rows run along the terrain's z axis, columns along x.
struct HeightGrid {
  int rows = 0;
  int cols = 0;
  std::vector<float> values;

  HeightGrid() = default;
  /// A rows x cols block of zeros; negative sizes read as 0.
  HeightGrid(int rows_, int cols_)
      : rows(rows_ < 0 ? 0 : rows_),
        cols(cols_ < 0 ? 0 : cols_),
        values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0f) {}

  /// Element access; row and col must lie inside the block (unchecked).
  float& At(int row, int col) { return values[Index(row, col)]; }
  float At(int row, int col) const { return values[Index(row, col)]; }
  /// Whether values holds exactly rows * cols entries.
  bool IsConsistent() const {
    return rows >= 0 && cols >= 0 &&
           values.size() == static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  }

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
  }
};

}  // namespace engine

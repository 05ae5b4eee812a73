#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Component.h"

namespace reaper {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places its active children in a grid of equal cells, filling rows from the
// top-left corner (left to right, then downwards). Each child gets anchors
// and pivot at the top-left, size = cellSize and the cell's position;
// the child's own values are overwritten. Flexible fits as many columns as
// the width allows (at least one); FixedColumnCount / FixedRowCount use
// constraintCount (>= 1).
//
// Lays out when asked (Layout), when the canvas updates its layout, and in
// LateUpdate, so children added during a frame are placed before drawing.
//
// Template keys: "cellSize", "spacing" ([x, y]), "padding" ([left, right,
// top, bottom]), "constraint" ("Flexible" | "FixedColumnCount" |
// "FixedRowCount"), "constraintCount".
class GridLayoutGroup final : public Component {
  REAPER_COMPONENT(GridLayoutGroup)

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 v) { cellSize_ = v; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 v) { spacing_ = v; }
  GridConstraint Constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; }
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }
  void SetPadding(float left, float right, float top, float bottom);

  // Columns the grid uses for `childCount` children at the current width.
  int ColumnCount(int childCount) const;
  void Layout();

  void Read(const nlohmann::json& properties) override;
  void LateUpdate() override;

 private:
  Vec2 cellSize_{100.0f, 100.0f};
  Vec2 spacing_{};
  float padLeft_ = 0.0f, padRight_ = 0.0f, padTop_ = 0.0f, padBottom_ = 0.0f;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace reaper

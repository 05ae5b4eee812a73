/*
 * Arranges active children that have a RectTransform into equal cells, in sibling order. Each pass
 * counts them, works out the columns, then overwrites their anchors, size and position through the
 * RectTransform setters. The grid's own setters and Read only store values; they show at the next
 * Layout, which LateUpdate runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace reaper {

void GridLayoutGroup::SetPadding(float left, float right, float top, float bottom) {
  padLeft_ = left;
  padRight_ = right;
  padTop_ = top;
  padBottom_ = bottom;
}

int GridLayoutGroup::ColumnCount(int childCount) const {
  switch (constraint_) {
    case GridConstraint::FixedColumnCount:
      return constraintCount_;
    case GridConstraint::FixedRowCount:
      // Rounds up so the children fit in the given rows: 7 children in 3 rows give (7 + 3 - 1) / 3
      // = 3 columns. SetConstraintCount keeps the divisor at 1 or more, and max covers a grid with
      // no children.
      return std::max(1, (childCount + constraintCount_ - 1) / constraintCount_);
    case GridConstraint::Flexible:
      break;
  }
  const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
  const float width = rt ? rt->Rect().width : 0.0f;
  const float step = cellSize_.x + spacing_.x;
  if (step <= 0.0f) return 1;
  // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320, cell 100 and
  // spacing 10 give 330 / 110 = 3. The small term keeps a quotient rounded just below a whole
  // number from losing a column.
  return std::max(1, static_cast<int>(std::floor((width - padLeft_ - padRight_ + spacing_.x) / step + 1e-4f)));
}

void GridLayoutGroup::Layout() {
  Transform& t = GetTransform();
  // This count must use the same filter as the loop below, or a fixed row count would give the
  // wrong number of columns.
  int count = 0;
  for (int i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i)->GetGameObject();
    if (child.ActiveSelf() && child.GetComponent<RectTransform>()) ++count;
  }
  const int columns = ColumnCount(count);
  int k = 0;
  for (int i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i)->GetGameObject();
    auto* rt = child.GetComponent<RectTransform>();
    if (!child.ActiveSelf() || !rt) continue;
    // k advances only for placed children, so inactive ones leave no hole. With 3 columns, k = 4
    // lands in column 1, row 1.
    const int col = k % columns;
    const int row = k / columns;
    ++k;
    const Vec2 pivot = rt->Pivot();
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetSizeDelta(cellSize_);
    // The position is that of the pivot, measured from the parent's top-left corner with y growing
    // upwards, so rows go negative. With cells of 100, no padding or spacing and a centred pivot,
    // the first cell of row 1 is at (50, -150).
    rt->SetAnchoredPosition(
        {padLeft_ + static_cast<float>(col) * (cellSize_.x + spacing_.x) + cellSize_.x * pivot.x,
         -(padTop_ + static_cast<float>(row) * (cellSize_.y + spacing_.y)) - cellSize_.y * (1.0f - pivot.y)});
  }
}

void GridLayoutGroup::Read(const nlohmann::json& p) {
  UiJson::ReadVec2(p, "cellSize", cellSize_);
  UiJson::ReadVec2(p, "spacing", spacing_);
  if (auto it = p.find("padding"); it != p.end() && it->is_array() && it->size() == 4)
    SetPadding(JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2]),
               JsonNumber::ToFloat((*it)[3]));
  std::string s;
  if (UiJson::ReadString(p, "constraint", s)) {
    if (s == "Flexible")
      constraint_ = GridConstraint::Flexible;
    else if (s == "FixedColumnCount")
      constraint_ = GridConstraint::FixedColumnCount;
    else if (s == "FixedRowCount")
      constraint_ = GridConstraint::FixedRowCount;
    else
      Log::Error("GridLayoutGroup on " + GetGameObject().Name() + ": unknown constraint \"" + s + "\"; Flexible used");
  }
  // Goes through the setter so a template cannot bring the count below 1.
  int n = constraintCount_;
  UiJson::ReadInt(p, "constraintCount", n);
  SetConstraintCount(n);
}

void GridLayoutGroup::LateUpdate() { Layout(); }

}  // namespace reaper

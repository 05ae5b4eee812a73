#pragma once

#include <memory>
#include <vector>

#include "game/core/MsgValue.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class GameObject;
class Text;
class Transform;

// The gate's window: the next world by name with its price and what stays
// behind, and a button for each world already opened to go back to it.
class WorldGateWindow final : public BaseWindowWrapper<WorldGateWindow> {
  REAPER_COMPONENT(WorldGateWindow)

 public:
  // One opened world of the list: its button travels there.
  class Row {
   public:
    Row(GameObject* go, int worldId);
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    ~Row();
    void OnClick();
    GameObject* go = nullptr;
    Button* button = nullptr;
    int worldId = 0;
  };

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void Refresh();
  void OnCloseClick();
  void OnTravelClick();
  void GoldChange(MsgArgs args);

  Text* txtName = nullptr;        // "Root/BG/txtName": the next world's name
  Text* txtPrice = nullptr;       // "Root/BG/btnTravel/txtCoin"
  Text* txtStay = nullptr;        // "Root/BG/txtStay"
  Text* txtLast = nullptr;        // "Root/BG/txtLast": shown when no world follows
  Button* btnTravel = nullptr;    // "Root/BG/btnTravel"
  GameObject* unable = nullptr;   // "Root/BG/btnTravel/unable"
  Button* btnClose = nullptr;     // "Root/btnClose"
  Transform* listRoot = nullptr;  // "Root/BG/List": one row per opened world
  const std::vector<std::unique_ptr<Row>>& Rows() const { return rows; }

 private:
  void BuildRows();
  std::vector<std::unique_ptr<Row>> rows;
};

}  // namespace reaper

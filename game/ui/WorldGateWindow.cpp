/*
 * Shows what the gate offers and carries out the choice. InitCtrl stores the control pointers that
 * the other methods use, so it has to come first. Each opening rebuilds the list and refreshes the
 * offer, and while the window is open a gold change refreshes the offer alone. The world data is
 * read from WorldMgr each time, not kept here apart from the id in each row. Both ways to travel,
 * a row and the main button, copy the id, close the window and then call Travel.
 */
#include "game/ui/WorldGateWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/ModelGold.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

namespace {
constexpr const char* kRowTemplate = "WorldItem";
}  // namespace

// The button is given this row's address, so a row must not move: the vector holds unique_ptrs,
// and its growth moves only those.
WorldGateWindow::Row::Row(GameObject* go_, int id) : go(go_), worldId(id) {
  button = go ? go->GetComponent<Button>() : nullptr;
  if (button) button->AddListener(this, &Row::OnClick);
}

// The row's object goes with the window at the end of a run (its button
// may already be gone); BuildRows lets go of the button before that.
WorldGateWindow::Row::~Row() = default;

// The id is copied to a local so that nothing is read from the row after the close.
void WorldGateWindow::Row::OnClick() {
  // The window closes first: the travel rebuilds the scene under it.
  const int id = worldId;
  WindowMgr::Instance().CloseWindow<WorldGateWindow>();
  WorldMgr::Instance().Travel(id);
}

void WorldGateWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  txtName = Util::GetChildControl<Text>(go, "Root/BG/txtName");
  txtStay = Util::GetChildControl<Text>(go, "Root/BG/txtStay");
  txtLast = Util::GetChildControl<Text>(go, "Root/BG/txtLast");
  btnTravel = Util::GetChildControl<Button>(go, "Root/BG/btnTravel");
  txtPrice = Util::GetChildControl<Text>(go, "Root/BG/btnTravel/txtCoin");
  // The price and this marker sit under btnTravel, so hiding the button in Refresh hides both.
  if (Transform* t = GetTransform().Find("Root/BG/btnTravel/unable")) unable = &t->GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/btnClose");
  listRoot = GetTransform().Find("Root/BG/List");
  if (!txtName || !btnTravel || !listRoot)
    Log::Error("WorldGateWindow: ui/Win_WorldGateWindow lacks Root/BG/txtName, Root/BG/btnTravel or Root/BG/List");
}

void WorldGateWindow::OnPreOpen() {
  BuildRows();
  Refresh();
}

void WorldGateWindow::BuildRows() {
  // Listeners come off while the buttons still exist; after the destroy loop below, these pointers
  // would no longer be valid.
  for (auto& row : rows)
    if (row->button) row->button->RemoveListener(row.get(), &Row::OnClick);
  rows.clear();
  if (!listRoot) return;
  // The rows of the last opening go; the opened worlds may have grown since.
  for (int i = listRoot->ChildCount() - 1; i >= 0; --i) {
    // Counting down keeps the remaining indices valid while children go: with 3 children it visits
    // 2, 1, 0.
    GameObject& child = listRoot->GetChild(i)->GetGameObject();
    child.GetScene().DestroyImmediate(child);
  }
  auto source = LocalAssetMgr::Instance().Load_UITemplate(kRowTemplate);
  Scene* scene = Scene::Active();
  // Without the template or an active scene the list stays empty, and the rest of the window still
  // works.
  if (!source || !scene) return;
  const WorldMgr& worlds = WorldMgr::Instance();
  for (WorldInfo* world : worlds.OpenedWorlds()) {
    GameObject* go = scene->Instantiate(*source, listRoot);
    if (!go) break;
    go->SetActive(true);
    Text* name = Util::GetChildControl<Text>(go, "Text");
    Util::SetText(name, world->refWorld.Name);
    auto row = std::make_unique<Row>(go, world->refWorld.Index);
    // The world the player is in is shown, not offered.
    if (row->button) row->button->SetInteractable(world->refWorld.Index != worlds.GetCurWorldID());
    rows.push_back(std::move(row));
  }
}

void WorldGateWindow::Refresh() {
  const WorldMgr& worlds = WorldMgr::Instance();
  const WorldInfo* next = worlds.NextWorld();
  // A next world that is already open counts as nothing to offer, so txtLast shows then too.
  const bool offer = next && !worlds.IsOpened(next->refWorld.Index);
  if (txtName) {
    txtName->GetGameObject().SetActive(offer);
    if (offer) Util::SetText(txtName, next->refWorld.Name);
  }
  if (txtStay) txtStay->GetGameObject().SetActive(offer);
  if (txtLast) txtLast->GetGameObject().SetActive(!offer);
  if (btnTravel) btnTravel->GetGameObject().SetActive(offer);
  // Past this point next is known to be non-null, which the price and travel checks rely on.
  if (!offer) return;
  const double price = worlds.GetGatePrice(next->refWorld.Index);
  if (txtPrice) txtPrice->SetText(ToolMgr::ACNum(price, false, 3));  // as every other price
  const bool can = worlds.CheckTravel(next->refWorld.Index) == WorldMgr::TravelResult::Done;
  if (btnTravel) btnTravel->SetInteractable(can);
  if (unable) unable->SetActive(!can);
}

// Each registration here has its counterpart in ClearMsg; a new one needs adding to both.
void WorldGateWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &WorldGateWindow::OnCloseClick);
  if (btnTravel) btnTravel->AddListener(this, &WorldGateWindow::OnTravelClick);
  Send::RegisterMsg(SendType::GoldChange, this, &WorldGateWindow::GoldChange);
}

void WorldGateWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &WorldGateWindow::OnCloseClick);
  if (btnTravel) btnTravel->RemoveListener(this, &WorldGateWindow::OnTravelClick);
  Send::UnregisterMsg(SendType::GoldChange, this, &WorldGateWindow::GoldChange);
}

// The message can arrive while the window is shut; the next opening refreshes anyway.
void WorldGateWindow::GoldChange(MsgArgs) {
  if (hasOpen) Refresh();
}

void WorldGateWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<WorldGateWindow>(); }

// The next world is looked up at the click, not remembered from the last Refresh.
void WorldGateWindow::OnTravelClick() {
  const WorldInfo* next = WorldMgr::Instance().NextWorld();
  if (!next) return;
  const int id = next->refWorld.Index;
  WindowMgr::Instance().CloseWindow<WorldGateWindow>();
  WorldMgr::Instance().Travel(id);
}

}  // namespace reaper

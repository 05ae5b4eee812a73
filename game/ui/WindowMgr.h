#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BaseSend.h"
#include "game/core/Singleton.h"

namespace reaper {

class BaseWindow;
class GameObject;
class MaskItemView;
class Transform;

// Creates every window on first use and keeps it for the life of the game,
// opens and closes windows by their class's type name, keeps the list of
// open windows, closes the other windows of a group, and lends out masks.
class WindowMgr : public Singleton<WindowMgr> {
 public:
  WindowMgr();
  ~WindowMgr() override;

  void Init() {}
  // Forgets every window and mask (their scene objects stay). A window that
  // still holds a mask keeps a live one: the mask is no longer lent out, but
  // the window's next close still hides it.
  void Clear();

  template <class T>
  void OpenWindow() {
    OpenWindow(std::string(T::StaticTypeName()));
  }
  template <class T>
  void CloseWindow() {
    CloseWindow(std::string(T::StaticTypeName()));
  }
  void OpenWindow(const std::string& name);
  void CloseWindow(const std::string& name);
  // Calls CloseWindow (the window's own) on every open window of `group`.
  void CloseGroupWindow(int group);

  // The cached window; the first request for a name instantiates it (hidden)
  // and caches the result, a missing one included.
  BaseWindow* GetWindow(const std::string& name);
  BaseWindow* InstantiateWin(const std::string& name);
  // Parents the window under the layer canvas of its windowType.
  void WinSetParent(BaseWindow* window);
  // A free mask (or a new one) placed behind `window`; nullptr when the mask
  // asset is missing.
  MaskItemView* GetMaskView(GameObject* window);
  // Open windows; with withoutGuide, the tutorial window does not count.
  int GetOpenCount(bool withoutGuide) const;
  bool IsOpen(std::string_view name) const;

  // Bus handler: the player's text size changed; open windows lay out again.
  void TextSizeChanged(MsgArgs args);

  // A window object that goes away is dropped from the lists.
  void Forget(const BaseWindow* window);
  // Masks whose objects go away with `root` lose them and are never lent again.
  void ForgetMaskObjectsUnder(const Transform& root);

  std::map<std::string, BaseWindow*, std::less<>> allList;
  std::vector<std::string> openList;
  std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

 private:
  // Masks forgotten by Clear, kept alive for the windows that still point at them.
  std::vector<std::unique_ptr<MaskItemView>> retiredMasks_;
};

}  // namespace reaper

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class ScrollRect;
class Text;
class Transform;

// The settings, reached from the HUD's settings button: a list in sections
// (sound, vibration, display, language, save, statistics) that scrolls inside
// the card. Each row of the layout (tools/make_settings_window.py) is bound
// here by its name to one of a few kinds:
//
//   AddToggle   a switch: its button says "On" (green) or "Off" (grey); a tap flips it
//   AddChoice   a button cycling through captions; a tap goes to the next one
//   AddButton   a button that does one thing when tapped
//   AddStat     a figure to read, worked out again whenever the window opens
//
// Every row is shown again after any row's tap, so rows that depend on each
// other stay true. Captions are language keys whose English text is the key.
class SettingsWindow final : public BaseWindowWrapper<SettingsWindow> {
  REAPER_COMPONENT(SettingsWindow)

 public:
  // The path of the scrolling list below the window's object.
  static constexpr std::string_view kScrollPath = "Root/BG/Scroll";
  static constexpr std::string_view kListPath = "Root/BG/Scroll/Content";

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();

  // The row "row<name>" anywhere in the list, nullptr (with a log line) if
  // the layout has none; its button is "btn<name>", its caption "txt<name>".
  Transform* FindRow(std::string_view name) const;
  Button* RowButton(std::string_view name) const;
  ScrollRect* Scroll() const { return scroll_; }

  void AddToggle(std::string_view name, std::function<bool()> get, std::function<void(bool)> set);
  // `captions` are language keys; `get` says which is current (an index
  // outside them shows the first), `set` takes the next one's index.
  void AddChoice(std::string_view name, std::vector<std::string> captions, std::function<int()> get,
                 std::function<void(int)> set);
  void AddButton(std::string_view name, std::function<void()> onClick);
  void AddStat(std::string_view name, std::function<std::string()> value);

  Button* btnClose = nullptr;  // "Root/BG/btnClose"

 private:
  enum class Kind { Toggle, Choice, Button, Stat };
  struct Row {
    SettingsWindow* owner = nullptr;
    Kind kind = Kind::Button;
    std::string name;
    Button* button = nullptr;
    Text* caption = nullptr;
    std::function<bool()> isOn;
    std::function<void(bool)> setOn;
    std::vector<std::string> captions;
    std::function<int()> current;
    std::function<void(int)> choose;
    std::function<void()> action;
    std::function<std::string()> value;
    void OnClick();
    void Show() const;
  };
  // Every row of the window, bound once the layout's controls are found.
  void BindRows();
  Row* NewRow(std::string_view name, Kind kind);
  void Refresh();

  std::vector<std::unique_ptr<Row>> rows_;
  ScrollRect* scroll_ = nullptr;
  int statScope_ = 0;            // 0 all worlds, else 1 + an index into statWorlds_
  std::vector<int> statWorlds_;  // the world ids, in the table's order
};

}  // namespace reaper

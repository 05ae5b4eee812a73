#pragma once

#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

// Gives a window class T (which derives from BaseWindowWrapper<T> and names
// itself with REAPER_COMPONENT) a cached Instance(). Asking for it creates the
// window, hidden and not opened, when it does not exist yet.
template <class T>
class BaseWindowWrapper : public BaseWindow {
 public:
  // The window, or nullptr when its asset is missing or carries another class.
  static T* Instance() {
    if (!instance_) instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(T::StaticTypeName())));
    return instance_;
  }

 protected:
  void ForgetInstance() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace reaper

#pragma once

namespace reaper {

class Button;

// What a purchase answers with at the button that made it: a flash of the
// button's face and a short burst of coins out of its middle. The purchase
// sound comes with the purchase's own message (SoundMgr). Null: nothing.
namespace PurchaseFeedback {
void At(Button* button);
}

}  // namespace reaper

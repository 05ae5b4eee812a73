#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipMotion.h"

namespace reaper {

// The state machine an Animator runs, read from "Anim/<name>.json":
//
//   { "parameters": [ {"name": "Move", "type": "bool", "default": false},
//                     {"name": "Atk", "type": "trigger"} ],
//     "defaultState": "Idle",                       (else the first state)
//     "states": [ {"name": "Idle", "length": 1.0, "loop": true,
//                  "speed": 1.0, "motion": "idle", "amount": 1.0,
//                  "events": [ {"time": 0.5, "name": "Kill"} ] } ],
//     "transitions": [
//        {"from": "Idle", "to": "Walk", "conditions": [ {"param": "Move", "is": true} ]},
//        {"from": "Any", "to": "Attack", "conditions": [ {"param": "Atk"} ]},
//        {"from": "Attack", "to": "Idle", "exitTime": 1.0} ] }
//
// Lengths and event times are seconds of clip time (length > 0; a looping
// state needs one). A condition on a bool holds when the bool equals "is"
// (default true); a condition on a trigger holds while the trigger is set.
// "exitTime" is in normalized time (1.0 = the end of the first pass).
// "from": "Any" transitions are tried before the current state's own and
// never lead back into the current state unless "canTransitionToSelf" is
// true. Unknown names and bad values are logged and left out.
struct AnimatorController {
  enum class ParamType { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Bool;
    bool defaultValue = false;
  };
  struct Event {
    float time = 0;  // seconds into the clip
    std::string name;
  };
  struct State {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    float speed = 1.0f;  // clip seconds per second of game time, >= 0
    ClipMotion::Kind motion = ClipMotion::Kind::None;
    float amount = 1.0f;        // scales the motion
    std::vector<Event> events;  // sorted by time
  };
  struct Condition {
    int parameter = -1;  // index into parameters
    bool value = true;   // bools: the wanted value
  };
  struct Transition {
    int from = -1;  // state index, -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized
    bool canTransitionToSelf = false;
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;  // never empty
  std::vector<Transition> transitions;
  int defaultState = 0;
  bool placeholder = false;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  // Reads a controller; nullptr (with a log line naming `name` and the
  // fault) when the text is not a usable controller.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view name, std::string_view text);
  // One looping state named "Default" and no parameters.
  static std::shared_ptr<const AnimatorController> Placeholder(std::string_view name);
  // The controller at a resource path ("Anim/Reaper"), read once and kept;
  // a missing or malformed file logs once and gives a placeholder.
  static std::shared_ptr<const AnimatorController> Load(std::string_view path);
  static void ClearCache();
};

}  // namespace reaper

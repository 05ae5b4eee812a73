#pragma once

namespace reaper {

class Engine;
class GameObject;

// Registers every component type the templates may name (engine and game).
// Safe to call more than once.
void RegisterAllComponents();

// Puts the game into the engine's scene: the main camera, the UI root, then the start-up
// object, whose Start (on the first frame) initialises every manager.
// Returns the start-up object.
GameObject* BootGame(Engine& engine);

}  // namespace reaper

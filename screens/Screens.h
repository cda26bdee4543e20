#pragma once

namespace engine {
class World;
}

/// The screens' start-up: registers the templates of every home, menu and account panel,
/// installs them as world's HomeScreens (replacing the start-up's stand-ins) and fills the
/// session hooks that lead from a session back to the menus: the subject menu, the loading
/// panel's way home and the record details. Call it after RegisterApplicationScenes, with
/// world current, before the first scene loads.
void RegisterScreens(engine::World& world);

#pragma once
#include <string>

#include "engine/storage/settings_file.hpp"

namespace eng::web {

// The game's data folder in the browser: an in-memory folder loaded from IndexedDB at the start
// and stored back after every settings write. Each store is one IndexedDB transaction, and a
// settings write renames a whole new file in, so a tab closed in the middle of either keeps the
// last file that was stored whole.
//
// Mounts `folder` and reads it from IndexedDB; calls `ready` once that is done (or failed: the
// game then starts with empty settings, kept in memory).
void mount_storage(const std::string& folder, void (*ready)());

// Writes the file atomically, as on a desktop, then stores the folder (a store still under way
// is followed by another once it ends).
[[nodiscard]] SaveFile save_and_store();

// Stores now (the tab is going away or hidden).
void store_now();

}  // namespace eng::web

#pragma once
// The folder that holds the player's saves and logs.
#include <filesystem>
#include <optional>
#include <string>

namespace thornvale {

// The data folder, in order of preference: `cliOverride` (the --data-dir value), $THORNVALE_DATA_DIR,
// $XDG_DATA_HOME/thornvale, $HOME/.local/share/thornvale. Empty variables count as unset, and a
// relative $XDG_DATA_HOME is ignored as the XDG rules ask. The folder is created when missing and
// answered as an absolute path. Throws StoreError when no folder can be found or created.
std::filesystem::path ResolveDataFolder(const std::optional<std::string>& cliOverride);

}  // namespace thornvale

#include "platform/desktop/FileResources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace thornvale {

std::optional<std::string> FileResources::LoadText(const std::string& path) const {
    // Resource names are ours, but never let one climb out of the assets folder.
    if (path.find("..") != std::string::npos) return std::nullopt;
    std::ifstream in(root_ / (path + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path FileResources::FindAssetsRoot() {
    if (const char* env = std::getenv("THORNVALE_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path() / "assets";
    return "assets";
}

}  // namespace thornvale

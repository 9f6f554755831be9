#pragma once
// Resources read from an assets folder on disk: "Configs/common" is <root>/Configs/common.json.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Resources.h"

namespace thornvale {

class FileResources final : public ResourceProvider {
  public:
    explicit FileResources(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> LoadText(const std::string& path) const override;
    const std::filesystem::path& Root() const { return root_; }

    // The assets folder: $THORNVALE_ASSETS if set, else "assets" beside the executable.
    static std::filesystem::path FindAssetsRoot();

  private:
    std::filesystem::path root_;
};

}  // namespace thornvale

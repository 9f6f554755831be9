#pragma once
// Packaged read-only resources found by path, such as "Configs/common" (no extension).
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace thornvale {

class ResourceProvider {
  public:
    virtual ~ResourceProvider() = default;
    // The text of the resource at `path`, or nothing when there is none.
    virtual std::optional<std::string> LoadText(const std::string& path) const = 0;
};

// Resources held in memory: for tests and tools.
class MemoryResources final : public ResourceProvider {
  public:
    void Set(const std::string& path, std::string text) { texts_[path] = std::move(text); }
    void Erase(const std::string& path) { texts_.erase(path); }
    std::optional<std::string> LoadText(const std::string& path) const override;

  private:
    std::map<std::string, std::string> texts_;
};

class Resources {
  public:
    // The provider the game reads from; nothing is found until one is installed.
    static std::optional<std::string> LoadText(const std::string& path);
    static void Install(std::shared_ptr<const ResourceProvider> provider);
    static std::shared_ptr<const ResourceProvider> Installed();
};

}  // namespace thornvale

#include "platform/Resources.h"

#include <utility>

namespace thornvale {
namespace {

std::shared_ptr<const ResourceProvider>& Provider() {
    static std::shared_ptr<const ResourceProvider> provider;
    return provider;
}

}  // namespace

std::optional<std::string> MemoryResources::LoadText(const std::string& path) const {
    const auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const auto& provider = Provider();
    return provider ? provider->LoadText(path) : std::nullopt;
}

void Resources::Install(std::shared_ptr<const ResourceProvider> provider) {
    Provider() = std::move(provider);
}

std::shared_ptr<const ResourceProvider> Resources::Installed() {
    return Provider();
}

}  // namespace thornvale

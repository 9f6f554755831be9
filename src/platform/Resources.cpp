/*
 * Loads and installs share the single provider slot in Services::Installed(), so a newly installed
 * provider serves every later load, and an empty slot or a path the provider lacks gives the
 * caller nothing instead of an error.
 */
#include "platform/Resources.h"

#include <utility>

#include "platform/Services.h"

namespace thornvale {
std::optional<std::string> MemoryResources::LoadText(const std::string& path) const {
    const auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const auto& provider = Services::Installed().resources;
    return provider ? provider->LoadText(path) : std::nullopt;
}

void Resources::Install(std::shared_ptr<const ResourceProvider> provider) {
    Services::Installed().resources = std::move(provider);
}

std::shared_ptr<const ResourceProvider> Resources::Installed() {
    return Services::Installed().resources;
}

}  // namespace thornvale

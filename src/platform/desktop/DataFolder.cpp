/*
 * Picks the first usable candidate folder, makes it absolute, then creates it. Failures on the way
 * surface as StoreError, with filesystem calls reporting through an error code instead of throwing
 * their own type.
 */
#include "platform/desktop/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/PreferenceStore.h"

namespace thornvale {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path ChooseDataFolder(const std::optional<std::string>& cliOverride) {
    // An override that is present but empty is an error, not a fall-through, so a mistyped option
    // cannot land in another folder.
    if (cliOverride) {
        if (cliOverride->empty()) throw StoreError("--data-dir was given an empty folder name");
        return *cliOverride;
    }
    if (auto dir = Variable("THORNVALE_DATA_DIR")) return *dir;
    if (auto xdg = Variable("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "thornvale";
    }
    if (auto home = Variable("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "thornvale";
    throw StoreError("cannot find a data folder: HOME is not set; use --data-dir or THORNVALE_DATA_DIR");
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::string>& cliOverride) {
    std::error_code ec;
    // Made absolute before anything is created, so a later change of working directory does not
    // move the folder.
    const auto folder = std::filesystem::absolute(ChooseDataFolder(cliOverride), ec);
    if (ec) throw StoreError("cannot find the data folder: " + ec.message());
    std::filesystem::create_directories(folder, ec);
    if (ec) throw StoreError("cannot create the data folder " + folder.string() + ": " + ec.message());
    // A failed query also answers false and ends in this error.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw StoreError("the data folder " + folder.string() + " is not a folder");
    }
    return folder;
}

}  // namespace thornvale

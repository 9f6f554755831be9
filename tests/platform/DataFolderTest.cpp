/*
 * Checks how the data folder is chosen and created, and that one holder at a time can lock it.
 * Each folder case sets the process environment, resolves against a fresh temp root and then puts
 * the environment back, since the variables are shared by the whole test process. Failures must
 * arrive as StoreError with a message that names the folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/PreferenceStore.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DataFolderLock.h"

namespace thornvale {
namespace {

using testing::HasSubstr;

constexpr const char* kVariables[] = {"THORNVALE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Puts the variables the data folder depends on back as they were.
class SavedEnvironment {
  public:
    // Values are copied into strings because the pointer from getenv may stop being valid once the
    // variable is changed. An unset variable is kept as nullopt, distinct from one set to empty,
    // so that restoring can unset it again.
    SavedEnvironment() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) Set(name.c_str(), value);
    }
    // nullopt removes the variable; an empty string sets it to empty. The cases depend on that
    // difference.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Paths in a case starting with '/' are taken under the test's temp folder.
struct FolderCase {
    const char* name;
    std::optional<std::string> cliOverride;
    std::optional<std::string> dataDir, xdgDataHome, home;
    std::string expected;  // empty when resolving must fail
};

// The command line override and the game variable are used as given, while the XDG folder gets
// "thornvale" appended and the home folder ".local/share/thornvale". An empty variable falls
// through to the next source, but an empty override is an error even when "/env" is available.
TEST(DataFolder, ChoosesTheFirstSourceGivenAndCreatesIt) {
    const std::vector<FolderCase> cases = {
        {"override beats everything", "/cli", "/env", "/xdg", "/home", "/cli"},
        {"game variable beats the XDG ones", std::nullopt, "/env", "/xdg", "/home", "/env"},
        {"XDG data home", std::nullopt, std::nullopt, "/xdg", "/home", "/xdg/thornvale"},
        {"home fallback", std::nullopt, std::nullopt, std::nullopt, "/home", "/home/.local/share/thornvale"},
        {"empty variables count as unset", std::nullopt, "", "", "/home", "/home/.local/share/thornvale"},
        {"relative XDG data home is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home",
         "/home/.local/share/thornvale"},
        {"nested override folders are created", "/a/b/c", std::nullopt, std::nullopt, "/home", "/a/b/c"},
        {"nowhere to go", std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        {"empty override", "", "/env", std::nullopt, "/home", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        // Unset, empty and relative values pass through unchanged, so the resolver meets them
        // exactly as the case states them.
        const auto rooted = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
            if (!p || p->empty() || p->front() != '/') return p;
            return root.Path().string() + *p;
        };
        // This must come before the first Set, or the test's own values would be saved. Being
        // declared after root, it is destroyed first, also when the loop continues early.
        SavedEnvironment saved;
        SavedEnvironment::Set("THORNVALE_DATA_DIR", rooted(c.dataDir));
        SavedEnvironment::Set("XDG_DATA_HOME", rooted(c.xdgDataHome));
        SavedEnvironment::Set("HOME", rooted(c.home));

        if (c.expected.empty()) {
            EXPECT_THROW(ResolveDataFolder(rooted(c.cliOverride)), StoreError);
            continue;
        }
        const auto folder = ResolveDataFolder(rooted(c.cliOverride));
        EXPECT_EQ(folder, std::filesystem::path(*rooted(c.expected)));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST(DataFolder, ReportsAFolderThatCannotBeCreated) {
    TempFolder root;
    // A regular file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions.
    WriteWholeFile(root / "file", "not a folder");
    const auto blocked = (root / "file" / "thornvale").string();
    try {
        ResolveDataFolder(blocked);
        FAIL() << "a folder under a file cannot be created";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(blocked));
    }
}

TEST(DataFolderLock, ASecondHolderIsRefusedNamingTheFolderAndTheHoldersPid) {
    TempFolder folder;
    {
        const DataFolderLock first(folder.Path());
        try {
            const DataFolderLock second(folder.Path());
            FAIL() << "two locks on one folder";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(folder.Path().string()));
            // Both locks are taken in this process, so the holder's pid is our own. Exclusion must
            // therefore work within one process, not just between two.
            EXPECT_THAT(e.what(), HasSubstr("(pid " + std::to_string(getpid()) + ")"));
        }
    }
    EXPECT_NO_THROW(DataFolderLock again(folder.Path())) << "released with its holder";
}

}  // namespace
}  // namespace thornvale

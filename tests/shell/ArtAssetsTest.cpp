#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace thornvale {
namespace {

// Every picture the game data asks for exists, and every SVG keeps to what the game's SVG reader handles.
TEST(ArtAssetsTest, EveryPictureTheDataNeedsExistsAndLoads) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::filesystem::path root = std::filesystem::path(THORNVALE_ASSETS_DIR).parent_path();
    const std::string command = "python3 '" + (root / "tools/check_art.py").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) report.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << report;
}

}  // namespace
}  // namespace thornvale

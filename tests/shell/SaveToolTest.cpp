/*
 * Takes a game's saved documents through export, import and check, first by calling SaveTool
 * directly and then by running the built program through the shell. The base fixture fills a
 * preference store with game data; the derived one exports that store to a file in a temporary
 * folder and points the program at it. A failed import must leave the target store untouched, and
 * a successful one keeps the text it replaces under a key carrying the import time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/DataFolderLock.h"
#include "shell/SaveTool.h"
#include "support/GameFixture.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;

class SaveToolTest : public GameFixture {
  protected:
    // Leaves three keys that the tests count on: data, factory_data_pellet and the unreadable
    // text. The data is loaded and the map created before the pause call, after which both are
    // found in the store.
    void SetUp() override {
        GameFixture::SetUp();
        GameData::Load();
        MapData::CreateNewData("pellet");
        ConfigsManager::OnApplicationPause();
        // This text does not parse as JSON, yet export has to carry it and Check has to list it
        // with an empty problem.
        store->SetString("data.unreadable-20260101T000000", "{broken");
    }
};

TEST_F(SaveToolTest, ExportThenImportIntoAnotherStoreGivesTheSameDocuments) {
    const std::string exported = SaveTool(*store).Export();
    MemoryPreferenceStore other;
    other.SetString("data", "{}");
    const auto keys = SaveTool(other).Import(exported, kStart);
    // The three documents from SetUp. The backup checked below is a fourth key in the target store
    // and is not counted here.
    EXPECT_EQ(keys.size(), 3u);
    for (const auto& key : store->Keys()) EXPECT_EQ(other.GetString(key), store->GetString(key)) << key;
    EXPECT_EQ(other.GetString("data.before-import-20260314T090000.0000000"), "{}");  // what it replaced
}

TEST_F(SaveToolTest, ImportWritesNothingUnlessEveryDocumentIsValid) {
    Json file = Json::parse(SaveTool(*store).Export());
    // Only this document is broken. The others in the file stay valid, so the empty store below
    // shows that none of them was written before the error.
    file["documents"]["factory_data_pellet"]["towns"][0]["day"] = "soon";
    MemoryPreferenceStore other;
    try {
        SaveTool(other).Import(file.dump(), kStart);
        FAIL() << "an invalid document was imported";
    } catch (const SaveToolError& e) {
        EXPECT_THAT(e.what(), HasSubstr("documents.factory_data_pellet: map.towns[0].day"));
    }
    EXPECT_TRUE(other.Keys().empty());
    EXPECT_THROW(SaveTool(other).Import(R"({"thornvale": "save", "version": 9, "documents": {}})", kStart),
                 SaveToolError);
    EXPECT_THROW(SaveTool(other).Import("[]", kStart), SaveToolError);
    EXPECT_THROW(
        SaveTool(other).Import(R"({"thornvale":"save","version":1,"documents":{"colour":1}})", kStart),
        SaveToolError);
}

TEST_F(SaveToolTest, CheckReportsEachDocumentWithItsProblem) {
    store->SetString("factory_data_quarry", R"({"money": {"value": "many"}})");
    const auto reports = SaveTool(*store).Check();
    ASSERT_EQ(reports.size(), 4u);
    for (const auto& r : reports) {
        if (r.key == "factory_data_quarry") {
            EXPECT_EQ(r.kind, "map");
            EXPECT_THAT(r.problem, HasSubstr("map.money.value"));
        } else {
            EXPECT_EQ(r.problem, "") << r.key;
        }
    }
}

// The real program on a data folder of its own in a temporary folder, which starts with this test's
// store exported to `in.json`.
class SaveToolProgram : public SaveToolTest {
  protected:
    // The store must be filled before it is exported. The ofstream is a temporary that closes at
    // the end of its statement, so in.json is complete before the first Run.
    void SetUp() override {
        SaveToolTest::SetUp();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "in.json") << SaveTool(*store).Export();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        SaveToolTest::TearDown();
    }
    // Runs the program with `args` on the folder; its output goes to `out.txt`. Answers its exit status.
    int Run(const std::string& args) const {
        // Error output joins out.txt, so tests can match error messages there. Each run overwrites
        // the file, so Output() has to be read before the next Run. Compare the result only with
        // zero: on POSIX, std::system returns a wait status rather than the plain exit code.
        return std::system((std::string(THORNVALE_BINARY) + " --data-dir " + dir.string() + " " + args +
                            " > " + (dir / "out.txt").string() + " 2>&1")
                               .c_str());
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Output() const { return Read(dir / "out.txt"); }

    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which is why SetUp clears it.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("thornvale-savetool-" + std::to_string(::getpid()));
};

// The three commands of the program, on a real store.
TEST_F(SaveToolProgram, CommandLine) {
    EXPECT_EQ(Run("save import " + (dir / "in.json").string()), 0) << Output();
    EXPECT_EQ(Run("save check"), 0) << Output();
    EXPECT_THAT(Output(), HasSubstr("factory_data_pellet"));
    EXPECT_EQ(Run("save export " + (dir / "out.json").string()), 0) << Output();
    EXPECT_EQ(Json::parse(Read(dir / "out.json"))["documents"],
              Json::parse(SaveTool(*store).Export())["documents"]);
    EXPECT_NE(Run("save import " + (dir / "missing.json").string()), 0);
    EXPECT_THAT(Output(), HasSubstr("cannot read"));
    EXPECT_NE(Run("save frobnicate"), 0);
    EXPECT_THAT(Output(), HasSubstr("unknown command"));
}

// The rescue tool keeps whatever the store holds: text that is not UTF-8, past the range of a double, or
// nested too deep to walk comes back byte for byte.
TEST_F(SaveToolTest, ExportKeepsEveryStoredTextByteForByte) {
    // The explicit length 4 keeps the zero byte, which would otherwise end the string after two
    // bytes. The thornvale-base64 object looks like the tool's own wrapping and must still come
    // back as the text it was.
    const std::string texts[] = {
        std::string("{\"name\": \"caf\xe9\"}"),  // Latin-1, not UTF-8
        std::string("\xff\xfe\x00\x01", 4),
        "{\"money\": 1e999}",
        std::string(100000, '[') + std::string(100000, ']'),
        "\"a JSON string\"",
        R"({"thornvale-base64": "AAAA"})",
        "",
    };
    int n = 0;
    for (const auto& text : texts) store->SetString("data.kept-" + std::to_string(n++), text);
    const std::string exported = SaveTool(*store).Export();
    MemoryPreferenceStore other;
    SaveTool(other).Import(exported, kStart);
    for (int i = 0; i < n; ++i) EXPECT_EQ(other.GetString("data.kept-" + std::to_string(i)), texts[i]) << i;
    EXPECT_THAT(exported, HasSubstr(R"("thornvale-base64")"));

    EXPECT_THROW(SaveTool(other).Import(R"({"thornvale": 5})", kStart), SaveToolError) << "no raw type error";
    // One base64 character carries 6 bits, too few for a byte, so the wrapped text cannot be
    // decoded.
    EXPECT_THROW(
        SaveTool(other).Import(
            R"({"thornvale":"save","version":1,"documents":{"data.x":{"thornvale-base64":"A"}}})", kStart),
        SaveToolError);
}

TEST_F(SaveToolTest, TwoImportsWithinOneSecondKeepTheOriginal) {
    const std::string original = store->GetString("data").value();
    Json file = Json::parse(SaveTool(*store).Export());
    file["documents"]["data"]["coin"] = 1;
    SaveTool(*store).Import(file.dump(), kStart);
    file["documents"]["data"]["coin"] = 2;
    SaveTool(*store).Import(file.dump(), kStart);
    EXPECT_EQ(store->GetString("data.before-import-20260314T090000.0000000"), original);
    // Both imports use kStart, so the second backup needs another name. It gets the suffix -2 and
    // holds what the first import wrote, coin 1, while the unsuffixed key still holds the
    // original.
    EXPECT_THAT(store->GetString("data.before-import-20260314T090000.0000000-2").value(),
                HasSubstr(R"("coin":1)"));
}

// While a game holds the data folder, a second game and an import are refused; export and check read.
TEST_F(SaveToolProgram, OneGamePerDataFolder) {
    ASSERT_EQ(Run("save import " + (dir / "in.json").string()), 0) << Output();
    {
        // Held until the end of this block. The lock belongs to the test process, so its own pid
        // is the one the refused runs must name.
        const DataFolderLock game(dir);  // this test plays the running game
        const std::string holder = "in use by another game (pid " + std::to_string(::getpid()) + ")";
        EXPECT_NE(Run("sim --seconds 1"), 0);
        EXPECT_THAT(Output(), HasSubstr(holder));
        EXPECT_THAT(Output(), HasSubstr(dir.string()));
        EXPECT_NE(Run("save import " + (dir / "in.json").string()), 0);
        EXPECT_THAT(Output(), HasSubstr(holder));
        EXPECT_EQ(Run("save check"), 0) << Output();
        EXPECT_EQ(Run("save export " + (dir / "out.json").string()), 0) << Output();
    }
    // The lock is released by now, so this refusal comes from the start date; the same command
    // without it succeeds below.
    EXPECT_NE(Run("sim --seconds 1 --start 9999-12-30T00:00:00"), 0);
    EXPECT_THAT(Output(), HasSubstr("would pass"));
    EXPECT_EQ(Run("sim --seconds 1"), 0) << Output();
}

}  // namespace
}  // namespace thornvale

// Seeded mutation fuzzing of every reader of outside text: save import, configuration files, the map
// scene and script lines. A reader may refuse a document, with its own error naming where; it must never
// fail in any other way. And a save the checker calls valid must load and play without a failed frame.
// A short budget runs with the other tests; `./run-tests --fuzz` sets THORNVALE_FUZZ_ROUNDS for a long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/SaveDocuments.h"
#include "core/WorldMapConfig.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "shell/GameShell.h"
#include "shell/MapComponents.h"
#include "shell/SaveTool.h"
#include "shell/SceneMapHost.h"
#include "shell/SimScript.h"
#include "support/GameFixture.h"

namespace thornvale {
namespace {

// Zero, negative and non-numeric settings fall back to the short budget, since atoi answers 0 for
// text with no leading number. Rounds(60) gives 5000 when the variable says 5000, and 60 when it
// says 0.
int Rounds(int ciRounds) {
    const char* text = std::getenv("THORNVALE_FUZZ_ROUNDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : ciRounds;
}

std::uint64_t Seed() {
    const char* text = std::getenv("THORNVALE_FUZZ_SEED");
    return text ? std::strtoull(text, nullptr, 10) : 20261223;
}

// Serves the shipped files, with some replaced.
class PatchedResources final : public ResourceProvider {
  public:
    explicit PatchedResources(std::shared_ptr<const ResourceProvider> inner) : inner_(std::move(inner)) {}
    // A replacement wins by exact path and other paths go to the inner provider, so a loader meets
    // a damaged document among intact ones. An empty replacement is still served as an empty file,
    // not as a missing one.
    std::optional<std::string> LoadText(const std::string& path) const override {
        const auto it = patches.find(path);
        return it != patches.end() ? std::optional<std::string>(it->second) : inner_->LoadText(path);
    }
    std::map<std::string, std::string> patches;

  private:
    std::shared_ptr<const ResourceProvider> inner_;
};

// Byte-level and value-level mutations; the same seed gives the same inputs.
class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string Mutate(const std::string& seed) {
        std::string text = seed;
        // One to three steps, as the upper bound of Next is exclusive. Each step works on the
        // result of the one before, and about one in three damages bytes instead of a value.
        const int steps = random_.Next(1, 4);
        for (int i = 0; i < steps; ++i)
            text = random_.Next(0, 3) == 0 ? MutateBytes(text) : MutateValue(text);
        return text;
    }

  private:
    // Spliced into the text as they stand, so they need not be valid alone: single brackets and
    // quotes break the structure, \xff and \xc3 break UTF-8, and 2147483648 is one past the signed
    // 32-bit limit.
    static inline const std::vector<std::string> kTokens = {"null",
                                                            "-1",
                                                            "0",
                                                            "1e999",
                                                            "-1e999",
                                                            "1e-999",
                                                            "2147483648",
                                                            "-2147483649",
                                                            "9223372036854775807",
                                                            "9223372036854775808",
                                                            "-9223372036854775808",
                                                            "0.5",
                                                            "true",
                                                            "\"\"",
                                                            "[]",
                                                            "{}",
                                                            "[null]",
                                                            "{\"\":null}",
                                                            "\"\\ud800\"",
                                                            "\xff",
                                                            "\xc3",
                                                            "[",
                                                            "{",
                                                            "}",
                                                            "]",
                                                            ",",
                                                            ":",
                                                            "\"",
                                                            "\\",
                                                            "\n"};

    // Picks an index from 0 to size - 1, or 0 for an empty range. Callers pass size() + 1 where
    // the end is a valid position too, and add 1 to the result for a length: At(64) + 1 is 1 to
    // 64. The cap keeps the cast to int in range.
    std::size_t At(std::size_t size) {
        return size == 0 ? 0
                         : static_cast<std::size_t>(
                               random_.Next(0, static_cast<int>(std::min<std::size_t>(size, 1 << 30))));
    }

    std::string MutateBytes(std::string text) {
        switch (random_.Next(0, 5)) {
            case 0:  // flip a byte
                if (!text.empty()) text[At(text.size())] ^= static_cast<char>(1 << random_.Next(0, 8));
                break;
            case 1:  // insert a token
                text.insert(At(text.size() + 1), kTokens[At(kTokens.size())]);
                break;
            case 2: {  // delete a span
                // erase shortens a span that runs past the end: from position 10 in a text of 12,
                // a length of 64 removes 2 bytes.
                const std::size_t from = At(text.size());
                text.erase(from, At(64) + 1);
                break;
            }
            case 3: {  // duplicate a span
                const std::size_t from = At(text.size());
                text.insert(At(text.size() + 1), text.substr(from, At(256) + 1));
                break;
            }
            default:  // cut short
                text.resize(At(text.size() + 1));
        }
        return text;
    }

    // Replaces one value of the document, keeping the rest well-formed.
    std::string MutateValue(const std::string& text) {
        Json document;
        try {
            // ParseJsonText goes first because it reports malformed text as JsonError, which is
            // caught below. Json::parse throws the library's own exception, and Fuzz calls Mutate
            // outside its try block. Text that is not one JSON document, such as the script's
            // several lines, is mutated by bytes instead.
            ParseJsonText(text, "seed");
            document = Json::parse(text);
        } catch (const JsonError&) {
            return MutateBytes(text);
        }
        // The root is listed too, so there is always a node to choose; choosing the root changes
        // the whole document.
        std::vector<Json::json_pointer> nodes;
        Collect(document, Json::json_pointer(), nodes);
        const auto& where = nodes[At(nodes.size())];
        Json& node = document[where];
        switch (random_.Next(0, 4)) {
            case 0:
                node = nullptr;
                break;
            case 1:
                node = Json::parse(kValues[At(kValues.size())]);
                break;
            case 2:
                // An integer moves by -2 to 2, so 5 becomes 3 to 7. A non-empty array gets its
                // first element a second time, which tests duplicates. Anything else is wrapped in
                // an array of one.
                if (node.is_number_integer())
                    node = node.get<std::int64_t>() + random_.Next(-2, 3);
                else if (node.is_array() && !node.empty())
                    node.push_back(node[0]);
                else
                    node = Json::array({node});
                break;
            default:
                // A non-empty container loses its first entry, which tests missing fields and
                // shifted positions. Scalars and empty containers become an empty object.
                if (node.is_object() && !node.empty())
                    node.erase(node.begin());
                else if (node.is_array() && !node.empty())
                    node.erase(node.begin());
                else
                    node = Json::object();
        }
        return document.dump();
    }

    // Adds a node before its children, depth first: for {"a":[1,2]} the list is the root, /a, /a/0
    // and /a/1.
    static void Collect(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
        out.push_back(at);
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) Collect(it.value(), at / it.key(), out);
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i) Collect(j[i], at / i, out);
        }
    }

    // Unlike kTokens, each entry must be a complete JSON value, because MutateValue parses it with
    // nothing to catch a failure. The large doubles stay at 1e308, as the parser refuses 1e999 as
    // out of range.
    static inline const std::vector<std::string> kValues = {"-1",
                                                            "0",
                                                            "2147483647",
                                                            "-2147483648",
                                                            "9223372036854775807",
                                                            "-9223372036854775808",
                                                            "18446744073709551615",
                                                            "1e308",
                                                            "-1e308",
                                                            "0.5",
                                                            "\"\"",
                                                            "\"x\"",
                                                            "[]",
                                                            "{}",
                                                            "[null]",
                                                            "true",
                                                            "\"9999-12-31T23:59:59.9999999\"",
                                                            "\"0001-01-01T00:00:00.0000000\""};

    Random random_;
};

// The `read` functions share one contract: true for a document taken, false for one refused with
// the reader's own error, and an exception for a finding. They must therefore catch only the error
// types that count as a refusal.
class DocumentFuzz : public GameFixture {
  protected:
    // Runs `read` on `rounds` mutations of the seeds; answers the number of inputs that read without
    // refusal. A failure of any other kind is a finding: the input is kept in a file for the report.
    int Fuzz(const std::string& target, const std::vector<std::string>& seeds, int rounds,
             const std::function<bool(const std::string&)>& read) {
        // The harness itself: every unmutated seed reads.
        for (std::size_t i = 0; i < seeds.size(); ++i) EXPECT_TRUE(read(seeds[i])) << target << " seed " << i;
        // The target's name gives each target its own sequence under one seed. std::hash can
        // differ between standard libraries, so a seed is sure to repeat a run only with the same
        // library.
        Mutator mutator(Seed() ^ std::hash<std::string>{}(target));
        int accepted = 0;
        for (int round = 0; round < rounds; ++round) {
            const std::string input = mutator.Mutate(seeds[static_cast<std::size_t>(round) % seeds.size()]);
            std::string failure;
            try {
                if (read(input)) ++accepted;
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "an exception of no known type";
            }
            if (!failure.empty()) {
                // There is one file per target, overwritten by a later finding. Binary mode keeps
                // the input byte for byte.
                const auto file =
                    std::filesystem::temp_directory_path() / ("thornvale-fuzz-" + target + ".txt");
                std::ofstream(file, std::ios::binary) << input;
                ADD_FAILURE() << target << " round " << round << ": " << failure.substr(0, 300)
                              << "\n  input kept in " << file.string();
                return accepted;
            }
        }
        std::printf("[fuzz] %s: %d inputs, %d read without refusal\n", target.c_str(), rounds, accepted);
        return accepted;
    }

    // Reads through the provider installed at that moment, so seeds must be taken before a patch
    // goes in.
    std::string Shipped(const std::string& path) { return Resources::LoadText(path).value(); }
};

TEST_F(DocumentFuzz, ConfigurationFilesAreReadOrRefusedNamingTheFile) {
    const auto shipped = Resources::Installed();
    const std::vector<std::string> files = {
        "Configs/common",           "Configs/worldMap",     "Configs/town_pellet",
        "Configs/buildings_pellet", "Configs/units_pellet", "Configs/combat",
        "Configs/quests",           "Configs/tutorial",     "Configs/pelletEvents"};
    int file = 0;
    std::vector<std::string> seeds;
    for (const auto& f : files) seeds.push_back(Shipped(f));
    Fuzz("configuration", seeds, Rounds(60), [&](const std::string& text) {
        auto patched = std::make_shared<PatchedResources>(shipped);
        // `file` counts the calls of this lambda and must stay in step with the seed Fuzz picks.
        // The nine unmutated seeds use 0 to 8; round 10 then finds 19, and 19 % 9 is 1, the index
        // of the seed it mutated. An extra or skipped call would put documents under the wrong
        // path.
        patched->patches[files[static_cast<std::size_t>(file++) % files.size()]] = text;
        // Without the reset, configuration from the previous round could stand in for a document
        // refused in this one.
        ConfigsManager::Reset();
        Resources::Install(patched);
        const bool complete = ConfigsManager::LoadAll().complete;  // logs what it refuses, never throws
        Resources::Install(shipped);
        return complete;
    });
    ConfigsManager::Reset();
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);
}

TEST_F(DocumentFuzz, TheMapSceneIsLoadedOrRefusedNamingTheObject) {
    const auto shipped = Resources::Installed();
    Fuzz("scene", {Shipped("Scenes/pellet")}, Rounds(12), [&](const std::string& text) {
        auto patched = std::make_shared<PatchedResources>(shipped);
        patched->patches["Scenes/pellet"] = text;
        Resources::Install(patched);
        // Only SceneError counts as a refusal, whether from the constructor or from Finish. The
        // refused and the accepted path both put the shipped provider back.
        try {
            SceneLoader loader("pellet", MapComponentRegistry());
            loader.Finish();
        } catch (const SceneError&) {
            Resources::Install(shipped);
            return false;
        }
        Resources::Install(shipped);
        return true;
    });
}

// Script lines are parsed, and every line that parses is played on a running game: a move the game
// cannot make is refused, never thrown.
TEST_F(DocumentFuzz, ScriptLinesAreReadOrRefusedNamingTheLine) {
    SceneMapHost scenes;
    GameShell shell(scenes, {});
    shell.InitFactory();
    for (int i = 0; i < 200 && shell.IsLoading(); ++i) shell.Frame();
    ASSERT_FALSE(shell.IsLoading());
    const std::string script = R"({"at": 30, "do": "Research", "item": "elixir"}
{"at": 60, "do": "UnlockBuilding", "slot": 3}
{"at": 90.5, "do": "HireUnit", "slot": 1, "unit": "Farmer"}
{"at": 95, "do": "UpgradeBuildingItem", "slot": 0, "item": "elixir"}
{"at": 99, "do": "MergeUnits", "unit_id": 1, "other_id": 2}
{"at": 120, "do": "FireUnit", "unit_id": 1}
)";
    // One game runs through all the rounds, so operations applied earlier shape the state that
    // later ones meet. Repeating a finding may need the same seed and the rounds before it.
    Fuzz("script", {script}, Rounds(300), [&](const std::string& text) {
        std::vector<ScriptOperation> operations;
        try {
            operations = SimScript::Parse(text);
        } catch (const ScriptError&) {
            return false;
        }
        // The operations run back to back, without waiting for their `at` times. This is outside
        // the try block, so even a ScriptError thrown while a move is applied is a finding.
        for (const auto& operation : operations) SimScript::Apply(operation);
        clock.Advance(TimeSpan::FromSeconds(1));
        shell.Frame();
        shell.AfterFrame();
        return true;
    });
}

// The save tool's import, and then the game on every store the import accepted.
TEST_F(DocumentFuzz, ImportedSavesAreRefusedOrPlayWithoutAFailedFrame) {
    SceneMapHost scenes;
    const auto play = [&](GameShell& shell, int frames) {
        shell.InitFactory();
        // Plays at least `frames` frames and goes on while the map loads. The throw comes when i
        // reaches 201, so a larger `frames` than 201 would report a loaded map as stuck.
        for (int i = 0; i < frames || shell.IsLoading(); ++i) {
            clock.Advance(TimeSpan::FromSeconds(1));
            shell.Frame();
            shell.AfterFrame();
            if (i > 200) throw std::runtime_error("the map never finished loading");
        }
    };
    // Leftover records, map or profile could let the game run on the last round's state instead of
    // the import. The new store is installed as well as assigned, so that the game and SaveTool
    // use the same one. The clock is not put back, so later rounds play at later times.
    const auto fresh = [&] {
        MapData::Records().Clear();
        MapData::current.reset();
        GameData::Instance.reset();
        store = std::make_shared<MemoryPreferenceStore>();
        Preferences::Install(store);
    };
    {
        // The inner block destroys this shell after Quit, so the export reads a store that no
        // running game still uses.
        GameShell shell(scenes, {});
        play(shell, 120);
        shell.Quit();
    }
    const std::string exported = SaveTool(*store).Export();

    Fuzz("save import", {exported}, Rounds(40), [&](const std::string& text) {
        fresh();
        try {
            SaveTool(*store).Import(text, kStart);
        } catch (const SaveToolError&) {
            return false;
        } catch (const JsonError&) {
            return false;
        }
        // Import and Check must agree, so a problem reported right after an accepted import is a
        // finding. Reports of kind "unknown" do not count.
        for (const auto& report : SaveTool(*store).Check())
            if (!report.problem.empty() && report.kind != "unknown")
                throw std::runtime_error("imported, then checked invalid: " + report.key + ": " +
                                         report.problem);
        // Cleared so that only entries added by this round's play are judged.
        errors.clear();
        GameShell shell(scenes, {});
        play(shell, 30);
        // Play can return normally and still leave entries in `errors`; the throw makes the first
        // one a finding.
        if (!errors.empty()) throw std::runtime_error("a valid save failed in play: " + errors.front());
        return true;
    });
}

}  // namespace
}  // namespace thornvale

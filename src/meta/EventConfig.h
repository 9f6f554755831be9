#pragma once
// One random event of a map ("<factory>Events" is a list of these): when it may be offered, the
// choices it offers and the outcome of each choice. Texts are shown as written, not localised.
#include <string>
#include <vector>

#include "core/ResourceData.h"
#include "town/QuestConfig.h"

namespace thornvale {

class EventConfig {
  public:
    class Condition {
      public:
        // Any value outside the quest kinds makes the condition always hold.
        QuestConfig::QuestType type = QuestConfig::QuestType::UnlockBuilding;
        int building = 0;  // building slot id
        int level = 0;     // minimum level
        std::string name;  // building item name or unit name

        template <class Io>
        void Fields(Io& io) {
            io("type", type);
            io("building", building);
            io("level", level);
            io("name", name);
        }
    };

    class Option {
      public:
        std::string text;

        template <class Io>
        void Fields(Io& io) {
            io("text", text);
        }
    };

    class Result {
      public:
        ResourceData rewards;  // may hold negative amounts
        std::string text;

        template <class Io>
        void Fields(Io& io) {
            io("rewards", rewards);
            io("text", text);
        }
    };

    std::string image;
    std::string text;
    Condition condition;
    std::vector<Option> options;
    std::vector<Result> results;  // results[k] is the outcome of options[k]

    template <class Io>
    void Fields(Io& io) {
        io("image", image);
        io("text", text);
        io("condition", condition);
        io("options", options);
        io("results", results);
    }
};

}  // namespace thornvale

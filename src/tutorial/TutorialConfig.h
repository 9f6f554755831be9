#pragma once
// The scripted tutorial as configured (file "tutorial"): a list of steps, each with its start actions
// and its completion condition. A missing object is none, a missing number 0, a missing flag false.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ResourceData.h"
#include "core/Vector2.h"

namespace thornvale {

class TutorialConfig {
  public:
    class HandConfig {
      public:
        std::string target;  // path of the object the hand points at
        Vector2 offset;      // the hand's local position relative to the driver
        bool showMask = false;

        template <class Io>
        void Fields(Io& io) {
            io("target", target);
            io("offset", offset);
            io("showMask", showMask);
        }
    };

    // Completion by a value of the current town, read at a "/"-separated field path.
    class FactoryCondition {
      public:
        std::string field;
        int value = 0;
        int compair = 0;  // required comparison of the town value with `value`: -1, 0 or 1

        template <class Io>
        void Fields(Io& io) {
            io("field", field);
            io("value", value);
            io("compair", compair);
        }
    };

    class UICondition {
      public:
        std::string path;
        bool enabled = false;  // true waits for the object to be shown, false for it to be hidden

        template <class Io>
        void Fields(Io& io) {
            io("path", path);
            io("enabled", enabled);
        }
    };

    class ButtonCondition {
      public:
        std::string path;
        bool isEnabled = false;

        template <class Io>
        void Fields(Io& io) {
            io("path", path);
            io("isEnabled", isEnabled);
        }
    };

    class AddUnitConfig {
      public:
        std::string name;  // unit configuration name
        int level = 0;
        int townId = 0;    // owner town
        int building = 0;  // slot index of the building it comes from
        int health = 0;    // its health and maximum health

        template <class Io>
        void Fields(Io& io) {
            io("name", name);
            io("level", level);
            io("townId", townId);
            io("building", building);
            io("health", health);
        }
    };

    class TutorialStepConfig {
      public:
        std::string id;
        std::string target;  // object the camera focuses on
        Vector2 offset;
        Vector2 boxSize;                   // the tap hole
        std::shared_ptr<HandConfig> hand;  // none hides hand, mask and darkening
        std::shared_ptr<FactoryCondition> dataCondition;
        std::shared_ptr<UICondition> ui;
        std::shared_ptr<ButtonCondition> button;
        float duration = 0;  // seconds; completes after this time when > 0
        bool subStep = false;
        std::string text;
        std::string image;
        int handOrder = 0;         // 0 means 1000
        float waitTime = 0;        // carried; unused
        bool enableClick = false;  // carried; unused
        std::string analytics;
        // Added to the town at the step's first completion (as `analytics` counts), so a resumed step
        // never pays twice. The first map's warriors are hired with it.
        std::optional<ResourceData> rewards;
        std::vector<std::string> lockUnits;
        std::vector<std::string> unlockUnits;
        std::shared_ptr<AddUnitConfig> addUnit;
        std::string finishUnitAction;
        bool checkCanMerge = false;
        bool done = false;
        float camSize = 0;  // 0 or less: TutorialConfig::camSize
        std::string sound;
        bool lockDay = false;
        bool unlockDay = false;
        std::vector<int> lockBuildings;
        std::vector<int> unlockBuildings;

        template <class Io>
        void Fields(Io& io) {
            io("id", id);
            io("target", target);
            io("offset", offset);
            io("boxSize", boxSize);
            io("hand", hand);
            io("dataCondition", dataCondition);
            io("ui", ui);
            io("button", button);
            io("duration", duration);
            io("subStep", subStep);
            io("text", text);
            io("image", image);
            io("handOrder", handOrder);
            io("waitTime", waitTime);
            io("enableClick", enableClick);
            io("analytics", analytics);
            io("rewards", rewards);
            io("lockUnits", lockUnits);
            io("unlockUnits", unlockUnits);
            io("addUnit", addUnit);
            io("finishUnitAction", finishUnitAction);
            io("checkCanMerge", checkCanMerge);
            io("done", done);
            io("camSize", camSize);
            io("sound", sound);
            io("lockDay", lockDay);
            io("unlockDay", unlockDay);
            io("lockBuildings", lockBuildings);
            io("unlockBuildings", unlockBuildings);
        }
    };

    std::vector<TutorialStepConfig> steps;  // the index in this list is the step index
    float camSize = 0;                      // default zoom when a step focuses a target

    // Index of the first step with this id, or -1.
    int GetIndex(const std::string& id) const {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].id == id) return static_cast<int>(i);
        }
        return -1;
    }

    template <class Io>
    void Fields(Io& io) {
        io("steps", steps);
        io("camSize", camSize);
    }
};

}  // namespace thornvale

#pragma once
// The player's progress through the random events. Issues are event indexes of the current map's
// event list; the progress belongs to the profile, so an index offered on one map is spent on all.
#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "core/Refusal.h"
#include "platform/Json.h"

namespace thornvale {

class EventData {
  public:
    enum class Status : int {
        None = 0,        // never assigned
        Actived = 1,     // offered, waiting for the player's choice
        WaitResult = 2,  // an option was chosen, its result not yet shown
    };

    // One issue in play. Every issue has this one form, so the list needs no kind marker.
    class IssueData {
      public:
        int issue = 0;  // the event index
        Status status = Status::None;
        int option = -1;  // the chosen option; -1 until one is chosen

        IssueData() = default;
        IssueData(int issue_, Status status_, int option_)
            : issue(issue_), status(status_), option(option_) {}

        template <class Io>
        void Fields(Io& io) {
            io("issue", issue);
            io("status", status);
            io("option", option);
        }
    };

    DateTime lastTimeActive;             // when the latest issue was offered; kept for the record
    std::vector<IssueData> crIssues;     // issues offered or waiting for their result, oldest first
    std::vector<int> activedIssues;      // every index ever offered; none of them is offered again
    std::optional<IssueData> lastIssue;  // the issue that finished most recently

    // Offers the lowest not yet offered event of the current map whose condition holds in the current
    // town; at most one per call.
    void CheckActive();
    // Option `option` of an offered issue; -1 closes it with no consequence.
    Check CanChooseOption(int index, int option) const;
    void ChooseOption(int index, int option);
    // Whether the issue waits with a result to show; an option without a result finishes it silently.
    // An issue past the current map's event list (after a switch to a map with fewer events) is left
    // alone: false, unchanged.
    bool CheckResult(int index);
    // The first issue whose result is ready to show, or -1.
    int CheckResults();
    // Adds the chosen result's rewards to the current town once, and finishes the issue.
    bool ApplyResult(int index);
    void SetFinishEvent(int index);
    // The first offered issue that the current map can show, or -1.
    int GetActivedIssue() const;
    // Whether `index` is an issue of the current map's event list.
    static bool HasEventConfig(int index);

    template <class Io>
    void Fields(Io& io) {
        io("lastTimeActive", lastTimeActive);
        io("crIssues", crIssues);
        io("activedIssues", activedIssues);
        io("lastIssue", lastIssue);
    }
};

template <>
struct EnumBounds<EventData::Status> {
    static constexpr int min = 0, max = 2;
};

}  // namespace thornvale

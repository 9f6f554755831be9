#pragma once
// The pellet map loaded in a play session on a recording canvas, with scripted input: the map's views
// as the window runs them, frame by frame on the manual clock. Popups the views ask for are recorded.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/MapData.h"
#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/RecordingCanvas.h"
#include "shell/MapView.h"
#include "shell/PlaySession.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {

class MapViewFixture : public GameFixture {
  protected:
    void Step(double seconds = 1.0 / 30) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        loop.Step(seconds);
    }
    void Load() {
        session.openPopup = [this](const std::string& name, std::vector<std::any> args) {
            opened.push_back({name, std::move(args)});
        };
        session.Start();
        for (int i = 0; i < 200 && session.Loading(); ++i) Step();
        ASSERT_FALSE(session.Loading());
        ASSERT_TRUE(session.View() && session.View()->Town());
        town = MapData::current->towns.front();
    }
    TownView& Town() { return *session.View()->Town(); }
    // Builds the slot's building and finishes its construction at once.
    std::shared_ptr<BuildingData> Build(int slot) {
        town->UnlockBuilding(slot, true);
        const auto building = town->GetBuildingBySlot(slot);
        if (building && building->IsInBuilding()) town->FinishUnlockBuilding(building);
        return town->GetBuildingBySlot(slot);
    }
    // Taps the screen at the ground point `ground`.
    void TapAt(Vector3 ground) {
        const Vector2 at = session.Rig().camera.Project(ground);
        input.Press(at);
        input.Release(at);
        Step();
    }

    ScriptedInput input;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FrameLoop loop{input, canvas};
    PlaySession session{loop, audio, false};
    std::shared_ptr<TownData> town;
    struct Opened {
        std::string name;
        std::vector<std::any> args;
    };
    std::vector<Opened> opened;
};

}  // namespace thornvale

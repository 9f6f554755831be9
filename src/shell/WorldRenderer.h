#pragma once
// Draws a map's scene through the camera rig: the ground, then the buildings of the slots as upright
// pictures anchored at their feet, far ones first. With debug drawing on, the scene's geometry is
// outlined over the ground: slot footprints with their names, the walking and obstacle graphs, the
// waiting and working paths, the fighting-area markers and the exit points.
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Scene.h"
#include "shell/CameraRig.h"

namespace thornvale {

// The ground rectangle the scene's objects cover, in world x and z, with a margin.
struct GroundBounds {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};
GroundBounds SceneBounds(const Scene& scene, float margin = 8);
// Where every object of the scene stands.
std::vector<Vector3> ScenePoints(const Scene& scene);

class WorldRenderer {
  public:
    bool debugDraw = false;
    // How far a building's picture reaches from its foot (its canvas about its anchor, at 8 px a unit).
    static constexpr CameraRig::Reach kBuildingReach{14, 6, 12};
    // Room for the debug names under the feet.
    static constexpr float kFrameMarginPixels = 20;

    void Draw(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    // How many pictures the last Draw placed (sprites of slots), for tests.
    std::size_t SpritesDrawn() const { return sprites_; }

  private:
    void DrawGround(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    void DrawBuildings(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    // Outlines go under the buildings, names over them.
    void DrawDebug(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    void DrawDebugNames(Canvas& canvas, const Scene& scene, const WorldCamera& camera);

    std::size_t sprites_ = 0;
};

}  // namespace thornvale

#pragma once
// Draws a map's scene through the camera rig: the ground, then the buildings of the slots as upright
// pictures anchored at their feet, far ones first. With debug drawing on, the scene's geometry is
// outlined over the ground: slot footprints with their names, the walking and obstacle graphs, the
// waiting and working paths, the fighting-area markers and the exit points. Given the map's views, the
// buildings are drawn by their slot views (lock, construction, items by level, night), with the units,
// carts, animals, markers, the flying reward and the units' bars, and the world is tinted by the night.
#include <map>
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

class MapView;
class UnitView;

class WorldRenderer {
  public:
    bool debugDraw = false;
    // How far a building's picture reaches from its foot (its canvas about its anchor, at 8 px a unit).
    static constexpr CameraRig::Reach kBuildingReach{14.5f, 7.5f, 14};
    // Room for the debug names under the feet.
    static constexpr float kFrameMarginPixels = 20;

    void Draw(Canvas& canvas, const Scene& scene, const WorldCamera& camera, const MapView* view = nullptr);
    // How many pictures the last Draw placed (sprites of slots), for tests.
    std::size_t SpritesDrawn() const { return drawn_; }

    // Where a unit's picture lands for its foot at `foot`, and the flying reward's for its centre.
    static RectF UnitRect(const WorldCamera& camera, Vector3 foot);
    static RectF FlyingRewardRect(const WorldCamera& camera, Vector3 centre);

  private:
    void DrawGround(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    void DrawBuildings(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    void DrawViews(Canvas& canvas, const WorldCamera& camera, const MapView& view);
    // Outlines go under the buildings, names over them.
    void DrawDebug(Canvas& canvas, const Scene& scene, const WorldCamera& camera);
    void DrawDebugNames(Canvas& canvas, const Scene& scene, const WorldCamera& camera);

    // One upright picture of the depth-sorted pass; names point at strings the views or the picture
    // table own, so a steady frame allocates nothing.
    struct Sprite {
        float distance;
        Vector3 foot;
        const std::string* picture;
        Vector2 size;
        Vector2 anchor;
        Color tint;
        bool mirrored = false;
        const void* owner = nullptr;  // the slot view or unit view drawn, for its extras
        int kind = 0;
        float bounce = 1;  // the "clicked" swell about the foot
    };
    // The pictures of one unit body, by pose and frame.
    struct UnitPictures {
        std::string idle, hit, ride, walk[2], work[2], carry[2], push[2], fight[2];
    };
    const UnitPictures& PicturesOf(const std::string& visual);
    // The picture of a body for an animation code of the unit animator, `clock` seconds into it.
    static const std::string* PoseOf(const UnitPictures& pictures, int animStatus, bool carrying,
                                     float clock);
    void DrawStressBars(Canvas& canvas, const UnitView& unit, RectF body, float top, float scale);

    std::size_t drawn_ = 0;
    std::vector<Sprite> sprites_;
    // The working items units have in hand this frame (slot view, item number): not drawn at their places.
    std::vector<std::pair<const void*, std::size_t>> lent_;
    std::map<std::string, UnitPictures, std::less<>> unitPictures_;
};

}  // namespace thornvale

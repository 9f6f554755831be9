#pragma once
// A polyline that units walk along; also the form of a building's waiting line and inside paths.
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

class SimplePath {
public:
    std::vector<Vector3> movePoints;
    float distance = 0;

    template <class Io>
    void Fields(Io& io) {
        io("movePoints", movePoints);
        io("distance", distance);
    }
};

}  // namespace thornvale

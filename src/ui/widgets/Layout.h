#pragma once
// Layouts that place their children in child order when told to (Reposition), not every frame.
//
// A Grid puts children in cells of a fixed size, `maxPerLine` to a row (or column), the first cell's
// centre at the grid's origin. A Table puts widgets in `columns` columns, each column as wide and
// each row as tall as its largest widget, with padding between; the first cell starts at the origin.
#include "ui/widgets/Node.h"

namespace thornvale {

class Grid : public Node {
  public:
    enum class Arrangement { Horizontal, Vertical };
    using Node::Node;

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 100;
    float cellHeight = 100;
    int maxPerLine = 0;  // 0: one line without end
    bool hideInactive = true;

    void Reposition();
};

class Table : public Node {
  public:
    using Node::Node;

    int columns = 1;
    Vector2 padding;
    bool hideInactive = true;

    // The size of everything laid out by the last Reposition.
    Vector2 ContentSize() const { return content_; }
    void Reposition();

  private:
    Vector2 content_;
};

}  // namespace thornvale

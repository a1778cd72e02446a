#pragma once

#include <span>
#include <vector>

#include "engine/render/types.h"

namespace engine {

// Finds which of many boxes may touch an area without testing them all: each box is listed in
// the cells of a coarse grid over the screen that it covers.
class BoxGrid {
public:
    // Lists box i under every cell it covers; empty boxes and boxes off the screen are left out.
    void Build(int width, int height, std::span<const render::PixelRect> boxes);
    // The boxes that share a cell with `area`, in ascending order, each once.
    void Find(const render::PixelRect& area, std::vector<int>& found) const;

private:
    // The cells a box covers, false when it covers none.
    bool CellsOf(const render::PixelRect& box, int& x0, int& y0, int& x1, int& y1) const;
    // As CellsOf, false too when the box covers every cell.
    bool CellsOfPart(const render::PixelRect& box, int& x0, int& y0, int& x1, int& y1) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    // Cell k lists items_[cellStart_[k], cellStart_[k + 1]); boxes that cover every cell (a
    // background) are listed once, in everywhere_.
    std::vector<int> cellStart_;
    std::vector<int> items_;
    std::vector<int> everywhere_;
    // While building: where each cell's next item goes.
    std::vector<int> fill_;
};

}  // namespace engine

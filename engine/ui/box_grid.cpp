/*
 * Sorts boxes into a coarse grid of screen cells, so that a query looks at the cells under an area
 * and not at the whole set. Build counts the items of each cell, turns the counts into start
 * offsets and then fills one flat array. Find joins the lists of the touched cells; its answer is
 * by cell, so callers still test for real overlap.
 */
#include "engine/ui/box_grid.h"

#include <algorithm>

namespace engine {
namespace {

// Pixels a cell spans each way: a changed region is a few cells, a card a handful.
constexpr int kCell = 64;

}  // namespace

// Right and bottom edges are exclusive, hence the minus one: a box over x 0 to 64 stays in column
// 0. The outputs are set only when this returns true.
bool BoxGrid::CellsOf(const render::PixelRect& box, int& x0, int& y0, int& x1, int& y1) const {
    const int left = std::max(box.x, 0);
    const int top = std::max(box.y, 0);
    const int right = std::min(box.xMax(), width_);
    const int bottom = std::min(box.yMax(), height_);
    if (box.empty() || right <= left || bottom <= top) {
        return false;
    }
    x0 = left / kCell;
    y0 = top / kCell;
    x1 = (right - 1) / kCell;
    y1 = (bottom - 1) / kCell;
    return true;
}

// On a screen of a single cell each visible box covers the whole grid, so all go to everywhere_.
bool BoxGrid::CellsOfPart(const render::PixelRect& box, int& x0, int& y0, int& x1, int& y1) const {
    return CellsOf(box, x0, y0, x1, y1) &&
           (x0 > 0 || y0 > 0 || x1 < columns_ - 1 || y1 < rows_ - 1);
}

void BoxGrid::Build(int width, int height, std::span<const render::PixelRect> boxes) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kCell - 1) / kCell;
    rows_ = (height_ + kCell - 1) / kCell;
    // The extra entry closes the last cell's range and keeps back() valid with no cells at all.
    cellStart_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    everywhere_.clear();
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // Counts each cell's items one place ahead, so that the running sum gives the starts.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (CellsOfPart(boxes[i], x0, y0, x1, y1)) {
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    ++cellStart_[static_cast<std::size_t>(y * columns_ + x) + 1];
                }
            }
        } else if (CellsOf(boxes[i], x0, y0, x1, y1)) {
            everywhere_.push_back(static_cast<int>(i));
        }
    }
    // Counts of 2, 0 and 1 are held as 0, 2, 0, 1 and become the starts 0, 2, 2, 3.
    for (std::size_t k = 1; k < cellStart_.size(); ++k) {
        cellStart_[k] += cellStart_[k - 1];
    }
    items_.resize(static_cast<std::size_t>(cellStart_.back()));
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    // Going through the boxes in order leaves each cell's list ascending.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (CellsOfPart(boxes[i], x0, y0, x1, y1)) {
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    int& next = fill_[static_cast<std::size_t>(y * columns_ + x)];
                    items_[static_cast<std::size_t>(next++)] = static_cast<int>(i);
                }
            }
        }
    }
}

void BoxGrid::Find(const render::PixelRect& area, std::vector<int>& found) const {
    found.clear();
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (!CellsOf(area, x0, y0, x1, y1)) {
        return;
    }
    found = everywhere_;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y * columns_ + x);
            found.insert(found.end(), items_.begin() + cellStart_[cell],
                         items_.begin() + cellStart_[cell + 1]);
        }
    }
    // One cell's list alone is already sorted and free of duplicates.
    if (x0 != x1 || y0 != y1 || !everywhere_.empty()) {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
}

}  // namespace engine

/*
 * Formats a rectangle as text for diagnostics, including the top and right edges computed from its
 * position and size.
 */
#include "framework/atlas/dynamic_atlas_types.h"

#include <sstream>

namespace Ostra {

std::string IntegerRectangle::ToString() const {
    std::ostringstream text;
    text << 'x' << x << "_y:" << y << "_width:" << width << "_height" << height << "_top:" << top()
         << "_right" << right();
    return text.str();
}

}  // namespace Ostra

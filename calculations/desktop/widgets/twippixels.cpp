/*
 * Divides each field by whole-number division, which drops any remainder.
 */
#include "twippixels.h"

QRect pixels(const TwipRect& rect)
{
    return {rect.left / twipsPerPixel, rect.top / twipsPerPixel, rect.width / twipsPerPixel,
            rect.height / twipsPerPixel};
}

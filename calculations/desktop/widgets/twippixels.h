#pragma once

#include "windowlayout.h"

#include <QRect>

// A layout's rectangle in device-independent pixels; every length of a layout is a whole number
// of them.
QRect pixels(const TwipRect& rect);

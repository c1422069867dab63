#pragma once

// The window asks for "MS Sans Serif", which other systems lack; their default fallback is too
// wide for the longest lines. Where neither it nor "Microsoft Sans Serif" is installed, the
// window gets the Liberation Sans Bold that the programs carry, so that every line fits on any
// machine. Call right after the application object exists, before any widget.
void installFontSubstitutes();

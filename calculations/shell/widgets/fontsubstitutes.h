#pragma once

// The window asks for "MS Sans Serif", which other systems lack; their default fallback is too
// wide for the longest lines. Call right after the application object exists, before any widget.
void installFontSubstitutes();

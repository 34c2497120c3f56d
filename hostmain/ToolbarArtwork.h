#pragma once

#include "platform/JuceIncludes.h"

// The host toolbar's built-in artwork: SVG documents made once per process
// and kept for its whole life (the SVG drawable cache knows a drawing by the
// address of its text), plus the folder bitmap of the two load buttons.
// Message thread.
namespace ToolbarArtwork
{
// One built-in picture: its bytes stay valid until the process ends.
struct Picture
{
    const void* data = nullptr;
    int size = 0;
    bool IsEmpty() const noexcept { return data == nullptr || size <= 0; }
};

// States of the drawings: 0 normal, 1 hover, 2 pushed.
// Push buttons by toolbar item id (3, 6, 8 ... 22); empty for other ids.
Picture Button (int itemId, int state);
// The 39 x 37 folder-with-arrow PNG of the load buttons.
Picture FolderBitmap();
// Toggles by item id (16, 17, 18): the off or the on drawing of a state.
Picture Toggle (int itemId, bool on, int state);
// The product logo, 176.45 x 37 units.
Picture Logo();
// The cable-colour item, 38 x 37.
Picture ColourItem (int state);
// The preset display, 275 x 37, with or without the EDITED badge.
Picture PresetField (bool edited, int state);
// The tempo field, 134 x 37: normal (0) and hover (1).
Picture TempoField (int state);
// The pop-up slider's track (121 x 33) and handle (15 x 37).
Picture SliderTrack();
Picture SliderHandle();

// The title of a drawing (its <title> text), for tests.
juce::String TitleOf (Picture picture);
}

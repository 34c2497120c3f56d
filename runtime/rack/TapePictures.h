#pragma once

// The pictures of the note-tape styles, made by tools/tapes/make_tape_pictures.py:
// three PNG pieces per style (left end, middle strip, right end).
namespace TapePictures
{
    enum Piece { left = 0, middle = 1, right = 2 };

    // False when there is no picture for the style and piece.
    bool Find (const char* styleName, int piece, const void*& data, int& size);
}

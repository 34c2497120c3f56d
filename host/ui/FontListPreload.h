#pragma once

#include "platform/JuceIncludes.h"
#include <map>

// The platform's fonts are looked through once per process, at the first use
// of any font, and that takes a good part of a start-up. A program starts the
// look-through on a thread of its own as it begins, while it builds what needs
// no font; the first use of fonts (the look and feel's first typeface or
// menu font) waits for it to end. The framework's font
// list may be made by one thread only, so nothing may use a font between
// Start and WaitUntilDone.
//
// The same thread then makes the program's sans-serif faces (plain and bold,
// the ones its look and feel hands out) and its plain monospaced face (the
// output pane's and the code editor's), and loads their glyphs of printable
// ASCII: a glyph is otherwise loaded the first time it is drawn, which made
// the first paint of the main window wait for it. Each face is the program's
// own reading of the framework's choice of font file (FontFileTypeface),
// which loads a glyph for a fraction of the framework's work; where that
// file is not known for certain, the framework's face itself.
namespace FontListPreload
{
    // Starts looking through the fonts on a thread; nothing when it was
    // started before. Message thread, before any font is used and before
    // other threads run: it first sets the framework's font path past
    // duplicate Type 1 copies (FontFolders).
    void Start();

    // Returns once the look-through that Start began has ended; at once when
    // none was started or it has ended already. Any thread: the first use of
    // a font waits here, wherever it comes.
    void WaitUntilDone();

    // Whether the calling thread is one of the look-through's own. A glyph
    // that its face lacks sends the framework to its fallback face through
    // the default look and feel, which must then neither wait for the
    // look-through (the thread would wait for itself) nor take its faces.
    bool IsPreloadThread();

    // The sans-serif faces made beside the look-through, by style name (the
    // framework's default style among them when the plain face is the one
    // the platform gives it), for
    // the look and feel to hand out in place of making them again; empty
    // once taken. Only after WaitUntilDone. Any thread.
    std::map<juce::String, juce::Typeface::Ptr> TakeSansSerifFaces();

    // The plain monospaced face made beside the look-through, likewise; null
    // once taken. Only after WaitUntilDone. Any thread.
    juce::Typeface::Ptr TakeMonospacedFace();

    // Drops the faces nobody took, while the framework still lives (a
    // program that quit before using a font). Message thread.
    void DropUntakenFaces();
}

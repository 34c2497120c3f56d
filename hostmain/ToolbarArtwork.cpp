/*
 * Builds the toolbar's pictures as SVG text put together from strings and numbers, and the folder
 * picture as a PNG painted in memory. A public call checks the state where it takes one, forms a
 * key and asks one shared store, which runs the matching drawing function the first time a key is
 * seen and returns the stored text after that. The drawing functions join a background, shapes and
 * stroked words, and wrap them in a document whose title names the item and its state. Callers
 * hold bare pointers into the store, so an entry must not be changed or erased once it has been
 * handed out.
 */
#include "hostmain/ToolbarArtwork.h"
#include "platform/PictureTrial.h"
#include <functional>
#include <map>
#include <string>

namespace
{
// FolderBitmap repeats the background grey, the symbol grey and the yellow as opaque ARGB numbers,
// so a change to one of them has to be made there too.
constexpr const char* backgroundGrey = "#282827";
constexpr const char* symbolGrey = "#7a7a7a";
constexpr const char* fieldGrey = "#79797a";
constexpr const char* highlightYellow = "#fee600";
constexpr const char* pushedBlack = "#010101";

// Block letters drawn as strokes in a 4 x 6 grid, for the words of the
// artwork (drawn as outlines, so that no font is needed).
const std::map<char, const char*>& StrokeLetters()
{
    static const std::map<char, const char*> letters {
        { 'A', "M0 6L0 2L2 0L4 2L4 6M0 3.5L4 3.5" },
        { 'B', "M0 0L0 6L3 6L4 5L4 4L3 3L0 3M0 0L3 0L4 1L4 2L3 3" },
        { 'D', "M0 0L0 6L2.5 6L4 4.5L4 1.5L2.5 0Z" },
        { 'E', "M4 0L0 0L0 6L4 6M0 3L3 3" },
        { 'F', "M4 0L0 0L0 6M0 3L3 3" },
        { 'I', "M2 0L2 6M1 0L3 0M1 6L3 6" },
        { 'L', "M0 0L0 6L4 6" },
        { 'M', "M0 6L0 0L2 3L4 0L4 6" },
        { 'N', "M0 6L0 0L4 6L4 0" },
        { 'O', "M1 0L3 0L4 1L4 5L3 6L1 6L0 5L0 1Z" },
        { 'P', "M0 6L0 0L3 0L4 1L4 2L3 3L0 3" },
        { 'R', "M0 6L0 0L3 0L4 1L4 2L3 3L0 3M2 3L4 6" },
        { 'S', "M4 1L3 0L1 0L0 1L0 2L1 3L3 3L4 4L4 5L3 6L1 6L0 5" },
        { 'T', "M0 0L4 0M2 0L2 6" },
        { 'U', "M0 0L0 5L1 6L3 6L4 5L4 0" },
        { 'V', "M0 0L2 6L4 0" },
        { 'W', "M0 0L1 6L2 3L3 6L4 0" },
        { 'X', "M0 0L4 6M4 0L0 6" },
        { 'Y', "M0 0L2 3L4 0M2 3L2 6" },
    };
    return letters;
}

// The width of a word of the given letter height.
double WordWidth (const std::string& word, double height)
{
    // A letter is 4 units wide and the step to the next one is 5.5, so the gap of 1.5 after the
    // last letter is taken off again. EDITED at height 6 has scale 1 and is 6 * 5.5 - 1.5 = 31.5
    // wide. The empty word is handled apart, as the formula would give it a negative width.
    const double scale = height / 6.0;
    return word.empty() ? 0.0 : (word.size() * 5.5 - 1.5) * scale;
}

// The word as one stroked path, its top-left corner at x, y.
std::string Word (const std::string& word, double x, double y, double height, const char* colour, double strokeWidth)
{
    const double scale = height / 6.0;
    std::string paths;
    double left = x;
    for (char c : word)
    {
        // A character without strokes draws nothing but still moves the pen on, so it leaves a
        // blank of one letter and the result keeps matching WordWidth.
        auto found = StrokeLetters().find (c);
        if (found != StrokeLetters().end())
            paths += "<path transform=\"translate(" + std::to_string (left) + " " + std::to_string (y) + ") scale("
                     + std::to_string (scale) + ")\" d=\"" + found->second + "\"/>";
        left += 5.5 * scale;
    }
    // The scale in each letter's transform also scales its stroke, so the width is divided by it
    // beforehand. At height 9 the scale is 1.5: a stroke of 2 is written as 1.333 and appears as 2
    // again.
    return "<g fill=\"none\" stroke=\"" + std::string (colour) + "\" stroke-width=\"" + std::to_string (strokeWidth / scale)
           + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + paths + "</g>";
}

// Title and body go in as they are, without escaping: a title must hold no markup characters, and
// TitleOf relies on the title element being written exactly like this.
std::string Document (const std::string& title, double width, double height, const std::string& body)
{
    // The view box repeats the width and height, so one drawing unit is one unit of the picture's
    // natural size and the shapes can use toolbar coordinates directly.
    const auto w = std::to_string (width), h = std::to_string (height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " "
           + h + "\"><title>" + title + "</title>" + body + "</svg>";
}

// The bottom layer of the button, toggle and colour item drawings; it must come first in the body,
// since SVG paints later shapes over earlier ones.
std::string Background (double width, bool pushed)
{
    std::string body = "<rect x=\"0\" y=\"0\" width=\"" + std::to_string (width) + "\" height=\"37\" fill=\""
                       + backgroundGrey + "\"/>";
    // The pushed panel leaves 1 unit free at the left and right and 4 above and below: on an item
    // 38 wide it is 36 x 29, from y 4 to 33.
    if (pushed)
        body += "<rect x=\"1\" y=\"4\" width=\"" + std::to_string (width - 2) + "\" height=\"29\" rx=\"4\" fill=\""
                + pushedBlack + "\"/>";
    return body;
}

// Hover and pushed share the yellow, so the black panel of Background is what tells them apart.
// Both helpers treat a value other than 0 and 1 as pushed; the range is checked by the public
// functions.
const char* SymbolColour (int state) { return state == 0 ? symbolGrey : highlightYellow; }
const char* StateSuffix (int state) { return state == 0 ? "-normal" : state == 1 ? "-hover" : "-pushed"; }

// The symbol of a push button, drawn in the colour.
std::string ButtonSymbol (int itemId, const char* c)
{
    const std::string colour (c);
    // Shared by the outlined shapes below; the filled ones set just a fill. Positions are fixed
    // for the widths in buttonTable, so a changed width there needs its symbol moved here.
    const std::string stroke = "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    switch (itemId)
    {
        // The word starts at 31 and is (3 * 5.5 - 1.5) * 1.5 = 22.5 wide, so it ends at 53.5 of
        // the button's 70 units.
        case 3: // a plus and NEW
            return "<path " + stroke + " d=\"M16 18.5L26 18.5M21 13.5L21 23.5\"/>" + Word ("NEW", 31, 14, 9, c, 2);
        case 6: // a page with a down arrow and SAVE
            return "<path " + stroke + " d=\"M14 13L14 24L22 24L22 13M18 11L18 20M15.5 17.5L18 20L20.5 17.5\"/>"
                   + Word ("SAVE", 26, 14, 9, c, 2);
        // This triangle and the next are mirror images about x = 13.5, the middle of their 27
        // units.
        case 8:
            return "<path fill=\"" + colour + "\" d=\"M17 12.5L10 18.5L17 24.5Z\"/>";
        case 9:
            return "<path fill=\"" + colour + "\" d=\"M10 12.5L17 18.5L10 24.5Z\"/>";
        case 10: // a curved arrow to the left
            return "<path " + stroke + " d=\"M13 15L24 15C28 15 28 24 24 24L18 24M16.5 11.5L13 15L16.5 18.5\"/>";
        // The arrow of item 10 mirrored in a width of 38: each x becomes 38 - x, so 13 turns into
        // 25 and 28 into 10.
        case 11:
            return "<path " + stroke + " d=\"M25 15L14 15C10 15 10 24 14 24L20 24M21.5 11.5L25 15L21.5 18.5\"/>";
        case 12: // a magnifier
            return "<circle cx=\"17\" cy=\"17\" r=\"5.5\" " + stroke + "/><path " + stroke + " d=\"M21 21L26 26M14.5 17L19.5 17M17 14.5L17 19.5\"/>";
        case 13: // three sliders
            return "<path " + stroke + " d=\"M11 13L27 13M11 18.5L27 18.5M11 24L27 24\"/>"
                   "<circle cx=\"15\" cy=\"13\" r=\"2.2\" fill=\"" + colour + "\"/><circle cx=\"23\" cy=\"18.5\" r=\"2.2\" fill=\""
                   + colour + "\"/><circle cx=\"18\" cy=\"24\" r=\"2.2\" fill=\"" + colour + "\"/>";
        case 14: // two overlapping squares, the front one see-through
            // The front square is drawn twice, as an outline at full strength and as a fill at 40
            // per cent, so the back one shows through where they overlap.
            return "<rect x=\"11\" y=\"11\" width=\"11\" height=\"11\" fill=\"" + colour + "\"/>"
                   "<rect x=\"16\" y=\"15\" width=\"11\" height=\"11\" " + stroke + "/>"
                   "<rect x=\"16\" y=\"15\" width=\"11\" height=\"11\" fill=\"" + colour + "\" fill-opacity=\"0.4\"/>";
        case 20: // a keyboard
            // The keys keep a fixed dark grey in all states; just the case of the keyboard takes
            // the state's colour.
            return "<rect x=\"9\" y=\"12\" width=\"20\" height=\"13\" rx=\"1.5\" " + stroke + "/>"
                   "<path fill=\"none\" stroke=\"#5c5c5c\" stroke-width=\"1.5\" d=\"M12.5 16L14 16M16.5 16L18 16M20.5 16L22 16M24.5 16L26 16M13 21L25 21\"/>";
        case 22: // a question mark in a ring
            return "<circle cx=\"19\" cy=\"18.5\" r=\"8\" " + stroke + "/>"
                   "<path " + stroke + " d=\"M16 16C16 12.5 22 12.5 22 16C22 18 19 18 19 20.5\"/>"
                   "<circle cx=\"19\" cy=\"23.5\" r=\"1.2\" fill=\"" + colour + "\"/>";
        // An id that is in buttonTable but has no case here would show as a bare background.
        default:
            return {};
    }
}

struct ButtonInfo { int id; const char* name; double width; };
// The ids Button can draw, with the name used in the title and the width of the drawing. The load
// buttons, 4 and 5, are not listed because they use FolderBitmap, and 16 to 18 are drawn by
// ToggleDrawing.
const ButtonInfo buttonTable[] = {
    { 3, "new", 70 }, { 6, "save", 64 }, { 8, "select-left", 27 }, { 9, "select-right", 27 },
    { 10, "undo", 38 }, { 11, "redo", 38 }, { 12, "zoom", 38 }, { 13, "preferences", 38 },
    { 14, "transparency", 38 }, { 20, "keyboard", 38 }, { 22, "help", 38 },
};

// Chooses the drawing by item id; on and off differ in the shapes or colours as well as in the
// title, so both are needed for each state.
std::string ToggleDrawing (int itemId, bool on, int state)
{
    const bool pushed = state == 2;
    const char* colour = SymbolColour (state);
    if (itemId == 16)
    {
        // Two jacks joined by a sagging cable: dim while hidden, light while shown.
        const std::string base = on ? "toolbar-button-cable-view-on" : "toolbar-button-cable-view";
        // The pushed title of this item ends in "-push", not in the "-pushed" of the others, so
        // "toolbar-button-cable-view-on-push" is the name to look for.
        const std::string title = base + (state == 2 ? "-push" : StateSuffix (state));
        // The cable has its own colours, so that shown and hidden differ even at the same state,
        // while the two jacks follow the state alone.
        const char* cable = on ? (state == 0 ? "#b4b4b4" : highlightYellow) : (state == 0 ? "#4f4f4f" : "#8a8a5a");
        const std::string body = Background (38, pushed)
            + "<circle cx=\"11\" cy=\"14\" r=\"3\" fill=\"" + colour + "\"/><circle cx=\"27\" cy=\"14\" r=\"3\" fill=\"" + colour + "\"/>"
            + "<path fill=\"none\" stroke=\"" + cable + "\" stroke-width=\"2.5\" stroke-linecap=\"round\" d=\"M11 14C12 28 26 28 27 14\"/>";
        return Document (title, 38, 37, body);
    }
    if (itemId == 17 || itemId == 18)
    {
        const std::string word = itemId == 17 ? "LIBRARY" : "PERFORM";
        const std::string what = itemId == 17 ? "library" : "perform";
        // The title names what a click will do, not what is shown now: a toggle that is on, under
        // the mouse, is "toolbar-button-hide-library-hover".
        const std::string title = std::string ("toolbar-button-") + (on ? "hide-" : "show-") + what + StateSuffix (state);
        // An arrow that points the way the panel will go.
        const std::string arrow = on ? "M80 14L85 19L80 24" : "M85 14L80 19L85 24";
        const std::string body = Background (95, pushed) + Word (word, 12, 15, 8, colour, 1.8)
            + "<path fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + arrow + "\"/>";
        return Document (title, 95, 37, body);
    }
    // Other ids give an empty text, which Store::Get turns into an empty Picture.
    return {};
}

std::string PresetDrawing (bool edited, int state)
{
    // Field and badge change together so that the badge stands out: grey on grey when normal, pale
    // on yellow under the mouse, yellow on black when pushed.
    const char* field = state == 0 ? fieldGrey : state == 1 ? highlightYellow : "#000000";
    std::string body = std::string ("<rect x=\"0\" y=\"0\" width=\"275\" height=\"37\" fill=\"") + backgroundGrey + "\"/>"
                       + "<rect x=\"0\" y=\"9\" width=\"273\" height=\"19\" fill=\"" + field + "\"/>";
    std::string title = edited ? "toolbar-preset-edited" : "toolbar-preset";
    if (edited)
    {
        const char* badge = state == 0 ? "#999999" : state == 1 ? "#ffffb5" : highlightYellow;
        const char* letters = state == 2 ? "#000000" : "#24192f";
        // 244.66 is the middle of the badge, 222 + 45.32 / 2. Half of the word's 31.5 is taken
        // off, so the letters start at 228.91. The badge ends are round because rx is half its
        // height.
        body += std::string ("<rect x=\"222\" y=\"12\" width=\"45.32\" height=\"13\" rx=\"6.5\" fill=\"") + badge + "\"/>"
                + Word ("EDITED", 244.66 - WordWidth ("EDITED", 6) / 2, 15.5, 6, letters, 1.2);
    }
    return Document (title + StateSuffix (state), 275, 37, body);
}

std::string TempoDrawing (int state)
{
    // Just the right-hand pill, the one for the value, lights up; the pill with the word stays
    // grey in both states.
    const char* value = state == 0 ? fieldGrey : highlightYellow;
    // The word is centred on 40.5, the middle of its pill: at height 8 it is 26 * 8 / 6 = 34.67
    // wide and so starts at about 23.17.
    const std::string body = std::string ("<rect x=\"0\" y=\"0\" width=\"134\" height=\"37\" fill=\"") + backgroundGrey + "\"/>"
        + "<rect x=\"11\" y=\"8.5\" width=\"59\" height=\"19\" rx=\"9.5\" fill=\"" + fieldGrey + "\"/>"
        + Word ("TEMPO", 40.5 - WordWidth ("TEMPO", 8) / 2, 14, 8, backgroundGrey, 1.6)
        + "<rect x=\"71\" y=\"8.5\" width=\"53\" height=\"19\" rx=\"9.5\" fill=\"" + value + "\"/>";
    return Document (std::string ("toolbar-tempo") + StateSuffix (state), 134, 37, body);
}

std::string LogoDrawing()
{
    // A ring with a jack in it, then the name.
    const std::string body = std::string ("<rect x=\"0\" y=\"0\" width=\"176.45\" height=\"37\" fill=\"") + backgroundGrey + "\"/>"
        + "<circle cx=\"18.5\" cy=\"18.5\" r=\"11\" fill=\"none\" stroke=\"" + highlightYellow + "\" stroke-width=\"3\"/>"
        + "<circle cx=\"18.5\" cy=\"18.5\" r=\"4\" fill=\"" + highlightYellow + "\"/>"
        + Word ("OMBRIX", 38, 9, 10, "#d0d0d0", 2.2)
        + Word ("MODULAR", 38, 23, 6, symbolGrey, 1.3);
    return Document ("toolbar-logo", 176.45, 37, body);
}

std::string ColourItemDrawing (int state)
{
    // A ring with an empty middle, which leaves a hole of radius 9.5 for the colour that
    // CustomToolbarColorPicker lays over it.
    const char* colour = SymbolColour (state);
    const std::string body = Background (38, state == 2)
        + "<circle cx=\"18\" cy=\"18\" r=\"10.5\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
    return Document (std::string ("toolbar-button-color") + StateSuffix (state), 38, 37, body);
}

std::string SliderTrackDrawing()
{
    // The bar runs from x 11 to 110, and the two light marks lie inside its ends, at 11 to 13 and
    // 108 to 110.
    return Document ("toolbar-transparent-slider-bar", 121, 33,
                     "<rect x=\"11\" y=\"14\" width=\"99\" height=\"5\" fill=\"#4e4f4f\"/>"
                     "<rect x=\"11\" y=\"14\" width=\"2\" height=\"5\" fill=\"#f9f7c4\"/>"
                     "<rect x=\"108\" y=\"14\" width=\"2\" height=\"5\" fill=\"#f9f7c4\"/>");
}

std::string SliderHandleDrawing()
{
    return Document ("toolbar-transparent-knob", 15, 37, "<circle cx=\"7.5\" cy=\"18.5\" r=\"7.5\" fill=\"#fff200\"/>");
}

// Every drawing, made once; the texts never move.
struct Store
{
    // Map nodes stay where they are when others are added, so pointers into the texts remain good;
    // a container that moves its strings would break them.
    std::map<std::string, std::string> drawings;
    juce::MemoryBlock folder;

    // The key must name everything the drawing depends on, or two drawings would share one text.
    // The function is called before Get returns, if at all, so callers may capture their arguments
    // by reference.
    ToolbarArtwork::Picture Get (const std::string& key, const std::function<std::string()>& make)
    {
        auto found = drawings.find (key);
        if (found == drawings.end())
        {
            // The bytes are registered after the text is in the map, because it is the address of
            // the stored copy that counts.
            found = drawings.emplace (key, make()).first;
            // The program's own text, where it stays: never tried apart.
            PictureTrial::AddOwnBytes (found->second.data(), found->second.size());
        }
        // An empty text is kept as well, so an id without a drawing is worked out once and then
        // answered from the map.
        if (found->second.empty())
            return {};
        return { found->second.data(), (int) found->second.size() };
    }
};

Store& TheStore()
{
    // Made at the first call and shared by all the functions below. Access to it is not locked,
    // hence the rule to stay on one thread.
    static Store store;
    return store;
}
}

namespace ToolbarArtwork
{
Picture Button (int itemId, int state)
{
    if (state < 0 || state > 2)
        return {};
    // The table is searched before the store is asked, so an unknown id leaves no entry behind.
    for (const auto& info : buttonTable)
        if (info.id == itemId)
            return TheStore().Get ("button" + std::to_string (itemId) + "-" + std::to_string (state), [&] {
                return Document (std::string ("toolbar-button-") + info.name + StateSuffix (state), info.width, 37,
                                 Background (info.width, state == 2) + ButtonSymbol (itemId, SymbolColour (state)));
            });
    return {};
}

Picture FolderBitmap()
{
    auto& store = TheStore();
    // Painted at the first call; later calls find the block filled and return the same address.
    if (store.folder.isEmpty())
    {
        juce::Image image (juce::Image::ARGB, 39, 37, true);
        {
            // The inner block ends the drawing context before the image is read for encoding.
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff282827));
            juce::Path folder;
            folder.startNewSubPath (9.0f, 12.0f);
            folder.lineTo (16.0f, 12.0f);
            folder.lineTo (18.0f, 14.5f);
            folder.lineTo (30.0f, 14.5f);
            folder.lineTo (30.0f, 26.0f);
            folder.lineTo (9.0f, 26.0f);
            folder.closeSubPath();
            g.setColour (juce::Colour (0xff7a7a7a));
            g.strokePath (folder, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            juce::Path arrow;
            // Two strokes: the shaft along x 19.5, the middle of the folder (9 to 30), and then
            // the head, whose tip is the shaft's lower end.
            arrow.startNewSubPath (19.5f, 17.0f);
            arrow.lineTo (19.5f, 23.5f);
            arrow.startNewSubPath (16.5f, 20.5f);
            arrow.lineTo (19.5f, 23.5f);
            arrow.lineTo (22.5f, 20.5f);
            g.setColour (juce::Colour (0xfffee600));
            g.strokePath (arrow, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        {
            // The stream may reserve more than it writes and trims the block when it is destroyed,
            // so this block must close before the data and size are read.
            juce::MemoryOutputStream out (store.folder, false);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
        PictureTrial::AddOwnBytes (store.folder.getData(), store.folder.getSize());
    }
    return { store.folder.getData(), (int) store.folder.getSize() };
}

Picture Toggle (int itemId, bool on, int state)
{
    if (state < 0 || state > 2)
        return {};
    // The on flag is part of the key: "toggle16on2" and "toggle16off2" are separate drawings.
    return TheStore().Get ("toggle" + std::to_string (itemId) + (on ? "on" : "off") + std::to_string (state),
                           [&] { return ToggleDrawing (itemId, on, state); });
}

Picture Logo() { return TheStore().Get ("logo", [] { return LogoDrawing(); }); }

Picture ColourItem (int state)
{
    if (state < 0 || state > 2)
        return {};
    return TheStore().Get ("colour" + std::to_string (state), [&] { return ColourItemDrawing (state); });
}

Picture PresetField (bool edited, int state)
{
    if (state < 0 || state > 2)
        return {};
    return TheStore().Get (std::string ("preset") + (edited ? "e" : "p") + std::to_string (state),
                           [&] { return PresetDrawing (edited, state); });
}

Picture TempoField (int state)
{
    // The tempo field has no pushed drawing, so state 2 gives an empty picture here, unlike in the
    // other functions.
    if (state < 0 || state > 1)
        return {};
    return TheStore().Get ("tempo" + std::to_string (state), [&] { return TempoDrawing (state); });
}

Picture SliderTrack() { return TheStore().Get ("slidertrack", [] { return SliderTrackDrawing(); }); }
Picture SliderHandle() { return TheStore().Get ("sliderhandle", [] { return SliderHandleDrawing(); }); }

juce::String TitleOf (Picture picture)
{
    if (picture.IsEmpty())
        return {};
    // The size bounds the read, as a Picture carries a length of its own. Without a title element
    // the result is empty.
    const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (picture.data)), (size_t) picture.size);
    return text.fromFirstOccurrenceOf ("<title>", false, false).upToFirstOccurrenceOf ("</title>", false, false);
}
}

/*
 * Paints simple shapes and a content cell for a module's panel. The ellipse and rectangle draw
 * straight from their fields within whatever bounds they are given. The line works the other way
 * round: its setters store the new geometry, UpdateBounds derives margin, position and size from
 * it, and paint maps the end points back into the component. Since that derivation reads the
 * virtual getters, a subclass can supply the values.
 */
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/engine/JavaEngine.h"

// ---- Ellipse

OmbrixEllipse::OmbrixEllipse (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    setInterceptsMouseClicks (false, false);
}

OmbrixEllipse::~OmbrixEllipse()
{
    masterReference.clear();
}

void OmbrixEllipse::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (ellipseColor.getAlpha() != 0)
    {
        g.setColour (ellipseColor);
        g.fillEllipse (0.0f, 0.0f, w, h);
    }
    if (borderColor.getAlpha() != 0 && borderSize > 0)
    {
        // Centred on an ellipse inset by half the stroke, so the border stays
        // inside the bounds and covers the rim of the fill.
        const auto b = (float) borderSize;
        // For a width of 100 and a border of 4 the ellipse runs from 2 to 98, and the stroke
        // covers 0 to 4 and 96 to 100.
        g.setColour (borderColor);
        g.drawEllipse (b / 2.0f, b / 2.0f, w - b, h - b, b);
    }
}

// ---- Rectangle

OmbrixRectangle::OmbrixRectangle (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    setInterceptsMouseClicks (false, false);
}

OmbrixRectangle::~OmbrixRectangle()
{
    masterReference.clear();
}

void OmbrixRectangle::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto b = (float) borderSize;
    const auto c = (float) cornerSize;
    // Shared by the rounded fill and the rounded border. At 100 by 50, a border of 4 gives (2, 2,
    // 96, 46), while -4 gives (-2, -2, 104, 54), which is larger than the component.
    const juce::Rectangle<float> inset (b / 2.0f, b / 2.0f, (float) w - b, (float) h - b);

    if (rectangleColor.getAlpha() != 0)
    {
        g.setColour (rectangleColor);
        if (cornerSize < 1)
        {
            g.fillRect (0, 0, w, h);
        }
        else
        {
            // The clip keeps a fill enlarged by a negative border inside the
            // rounded outline of the bounds; it stays for the border too.
            juce::Path outline;
            outline.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, c, c, true, true, true, true);
            g.reduceClipRegion (outline);
            g.fillRoundedRectangle (inset, c);
        }
    }

    if (borderColor.getAlpha() != 0 && borderSize > 0)
    {
        g.setColour (borderColor);
        if (cornerSize < 1)
            g.drawRect (0, 0, w, h, borderSize);
        else
            g.drawRoundedRectangle (inset, c, b);
    }
}

// ---- Line

OmbrixLine::OmbrixLine (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    setInterceptsMouseClicks (false, false);
}

OmbrixLine::~OmbrixLine()
{
    masterReference.clear();
}

void OmbrixLine::UpdateMargin()
{
    // The margin leaves room for the parts that reach beyond the end points. A width of 6 gives 3;
    // an arrow 10 wide raises that to 5.
    margin = juce::jmax (GetMinimumMargin(), GetLineWidth() / 2.0f);
    if (HasArrow())
        margin = juce::jmax (GetArrowWidth() / 2.0f, margin);
}

void OmbrixLine::UpdatePosition (juce::UndoManager*)
{
    UpdateMargin();
    // The cast cuts towards zero. A line from (10, 20) to (50, 80) with margin 3 is placed at (7,
    // 17).
    const int x = (int) ((float) juce::jmin (GetStartX(), GetEndX()) - margin);
    const int y = (int) ((float) juce::jmin (GetStartY(), GetEndY()) - margin);
    setBounds (x, y, getWidth(), getHeight());
}

void OmbrixLine::UpdateSize (juce::UndoManager*)
{
    UpdateMargin();
    // The margin counts on both sides: the same line becomes 40 + 6 = 46 wide and 60 + 6 = 66
    // high.
    const int thickness = (int) (2.0f * margin);
    setBounds (getX(), getY(), std::abs (GetStartX() - GetEndX()) + thickness,
               std::abs (GetStartY() - GetEndY()) + thickness);
}

void OmbrixLine::UpdateBounds (juce::UndoManager* undo)
{
    UpdateMargin();
    UpdatePosition (undo);
    UpdateSize (undo);

    // Java is called after both steps, so it sees the final bounds and not a new position with the
    // old size.
    if (! suppressBoundsCallback && setRectangleMethod != nullptr && javaPeer != nullptr)
        if (auto* engine = JavaEngine::GetInstance())
            engine->CallVoidMethod (javaPeer, setRectangleMethod, (jint) getX(), (jint) getY(),
                                    (jint) getWidth(), (jint) getHeight());
    // Needed even when the bounds stay equal: changing (0, 0)-(10, 10) to (0, 10)-(10, 0) flips
    // the diagonal inside the same rectangle.
    repaint();
}

void OmbrixLine::RepaintModule (juce::Rectangle<int> area)
{
    if (auto* module = ownerModule.get())
    {
        // An empty area asks for the whole panel. SetPosition expands its area by 1, so even a
        // line still sized 0 by 0 repaints only a small patch.
        if (area.isEmpty())
            module->GetOwnerComponent().repaint();
        else
            module->GetOwnerComponent().repaint (area);
    }
}

void OmbrixLine::SetLineColor (juce::Colour colour)
{
    lineColor = colour;
    repaint();
}

void OmbrixLine::SetLineWidth (float width)
{
    // The width feeds the margin, so a plain repaint would leave the bounds too small for a
    // thicker line.
    lineWidth = width;
    UpdateBounds (nullptr);
}

void OmbrixLine::SetStartPosition (int x, int y)
{
    startX = x;
    startY = y;
    UpdateBounds (nullptr);
    RepaintModule ({});
}

void OmbrixLine::SetEndPosition (int x, int y)
{
    endX = x;
    endY = y;
    UpdateBounds (nullptr);
    RepaintModule ({});
}

void OmbrixLine::SetPosition (int newStartX, int newStartY, int newEndX, int newEndY)
{
    // Clears where the line was before it moves away.
    RepaintModule (getBoundsInParent().expanded (1));
    startX = newStartX;
    startY = newStartY;
    endX = newEndX;
    endY = newEndY;
    UpdateBounds (nullptr);
}

void OmbrixLine::SetHasArrow (bool shouldHaveArrow)
{
    hasArrow = shouldHaveArrow;
    UpdateBounds (nullptr);
}

void OmbrixLine::SetArrowWidth (float width)
{
    arrowWidth = width;
    UpdateBounds (nullptr);
}

void OmbrixLine::SetArrowLength (float length)
{
    // The arrow length never enters the bounds.
    arrowLength = length;
    repaint();
}

void OmbrixLine::paint (juce::Graphics& g)
{
    const float w = GetLineWidth();
    const auto colour = GetLineColor();
    // Written as a negated test so that a NaN width is rejected along with zero and negative ones.
    if (! (w > 0.0f) || colour.getAlpha() == 0)
        return;
    g.setColour (colour);

    const float m = margin;
    // An arrow without width or length is drawn as a plain line.
    const bool arrow = HasArrow() && GetArrowWidth() > 0.0f && GetArrowLength() > 0.0f;
    const int sx = GetStartX(), sy = GetStartY(), ex = GetEndX(), ey = GetEndY();

    // Upright and level lines are filled as rectangles placed from the margin. The absolute length
    // makes the direction irrelevant, and two equal points give an empty rectangle.
    if (sx == ex && ! arrow)
    {
        g.fillRect (juce::Rectangle<float> (m - w / 2.0f, m, w, (float) std::abs (ey - sy)));
    }
    else if (sy == ey && ! arrow)
    {
        g.fillRect (juce::Rectangle<float> (m, m - w / 2.0f, (float) std::abs (ex - sx), w));
    }
    else
    {
        // Subtracting the component's position turns panel coordinates into local ones: (10,
        // 20)-(50, 80) placed at (7, 17) becomes (3, 3)-(43, 63). The direction is kept, so the
        // arrowhead lands on the end point.
        const juce::Line<float> line ((float) (sx - getX()), (float) (sy - getY()),
                                      (float) (ex - getX()), (float) (ey - getY()));
        if (arrow)
        {
            juce::Path path;
            path.addArrow (line, w, GetArrowWidth(), GetArrowLength());
            g.fillPath (path);
        }
        else
        {
            g.drawLine (line, w);
        }
    }
}

// The cell takes ownership, so the content must come from new and must not be deleted elsewhere.
CellContainer::CellContainer (juce::Component* ownedContent)
    : content (ownedContent)
{
    if (content != nullptr)
        addAndMakeVisible (content.get());
}

void CellContainer::resized()
{
    if (content == nullptr)
        return;
    // A cell 200 wide gives 196. A cell 30 wide gives the default minimum of 40, so the content
    // overhangs by 5 on each side.
    if (fitsWidth)
        content->setSize (juce::jmax (minimumWidth, getWidth() - 4), content->getHeight());
    // Must follow the fitting step, since it centres with the width the content has by now.
    content->centreWithSize (content->getWidth(), content->getHeight());
}

package ombrix.core;

import java.awt.Color;

public class OmbrixLine extends OmbrixComponent
{
    /** Called by the host with the line's bounding rectangle. */
    public void _SetRectangle(int x, int y, int width, int height) {}

    public OmbrixLine() {}

    public OmbrixLine(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixLine(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateLineGUIObject(moduleID);
    }

    public void SetLineColor(Color color)
    {
        SetLineColorNative(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    }

    public void SetLineWidth(float width) { SetLineWidthNative(width); }
    public void SetStartPosition(int x, int y) { SetStartPositionNative(x, y); }
    public void SetEndPosition(int x, int y) { SetEndPositionNative(x, y); }
    public void SetPosition(int startX, int startY, int endX, int endY) { SetPositionNative(startX, startY, endX, endY); }
    public void SetHasArrow(boolean hasArrow) { SetHasArrowNative(hasArrow); }
    public void SetArrowWidth(float width) { SetArrowWidthNative(width); }
    public void SetArrowLength(float length) { SetArrowLengthNative(length); }

    // @native-methods
}

package ombrix.core;

import java.awt.Color;

public class OmbrixRectangle extends OmbrixComponent
{

    public OmbrixRectangle() {}

    public OmbrixRectangle(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixRectangle(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateRectangleGUIObject(moduleID);
    }

    public void SetRectangleColor(Color color)
    {
        SetRectangleColorNative(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    }

    public void SetBorderColor(Color color)
    {
        SetBorderColorNative(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    }

    public void SetBorderSize(int size) { SetBorderSizeNative(size); }
    public void SetCornerSize(int size) { SetCornerSizeNative(size); }

    // @native-methods
}

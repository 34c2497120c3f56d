package ombrix.core;

import java.awt.Color;

public class OmbrixEllipse extends OmbrixComponent
{

    public OmbrixEllipse() {}

    public OmbrixEllipse(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixEllipse(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateEllipseGUIObject(moduleID);
    }

    public void SetEllipseColor(Color color)
    {
        SetEllipseColorNative(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    }

    public void SetBorderColor(Color color)
    {
        SetBorderColorNative(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    }

    public void SetBorderSize(int size) { SetBorderSizeNative(size); }

    // @native-methods
}

package ombrix.core;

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

    // @native-methods
}

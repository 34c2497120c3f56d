package ombrix.core;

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

    // @native-methods
}

package ombrix.core;

public class OmbrixScrollbar extends OmbrixComponent
{
    /** Called by the host when the user moved the scroll bar. */
    public void OnChange(int position) {}

    public OmbrixScrollbar() {}

    public OmbrixScrollbar(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixScrollbar(String name, String displayName, OmbrixModule module, boolean vertical, boolean autoHide)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateScrollbarGUIObject(moduleID, vertical, autoHide);
    }

    // @native-methods
}

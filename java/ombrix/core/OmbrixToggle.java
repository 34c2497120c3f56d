package ombrix.core;

public class OmbrixToggle extends OmbrixButton
{
    public OmbrixToggle() {}

    public OmbrixToggle(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixToggle(String name, String displayName, OmbrixModule module, boolean initiallyToggled, long groupID)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateToggleGUIObject(moduleID, initiallyToggled, groupID);
    }

    // @native-methods
}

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

    public void SetButtonToggledStateImageOverlay(String overlayName, ButtonState state) { _SetButtonToggledStateImageOverlay(overlayName, state.ordinal()); }
    public void SetToggledOverlayStateTextColor(java.awt.Color c, ButtonState state) { _SetToggledOverlayStateTextColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }

    // @native-methods
}

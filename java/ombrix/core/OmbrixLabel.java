package ombrix.core;

public class OmbrixLabel extends OmbrixComponent
{
    public enum Justification { Left, Right, HorizCentered, Top, Bottom, VertCentered, HorizJustified, Centered, CenteredLeft, CenteredRight, CenteredTop, CenteredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    protected String text = "";

    /** Called by the host when the user changed the text. */
    public void SetText(String newText, boolean notifyHost)
    {
        text = newText != null ? newText : "";
        if (notifyHost)
            SetNativeText(text);
    }

    public String GetText()
    {
        return text;
    }

    public OmbrixLabel() {}

    public OmbrixLabel(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixLabel(String name, String displayName, OmbrixModule module, String text)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateLabelGUIObject(moduleID, text);
    }

    // @native-methods
}

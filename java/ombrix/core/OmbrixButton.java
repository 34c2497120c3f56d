package ombrix.core;

public class OmbrixButton extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /** Called by the host when the user or the host changed the value. */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
    }

    public double GetValue()
    {
        return value;
    }

    /** Drag mode: the press on this button started a sweep. */
    public void OnDragStart() {}
    /** Drag mode: a sweep started on the source entered this button. */
    public void OnDragOn(OmbrixButton source) {}
    /** Drag mode: a sweep started on the source left this button. */
    public void OnDragOff(OmbrixButton source) {}
    /** Drag mode: the press that started the sweep ended. */
    public void OnDragEnd() {}

    public enum ButtonState { Normal, Hover, Pushed, Disabled }
    public enum Justification { Left, Right, HorizCentered, Top, Bottom, VertCentered, HorizJustified, Centered, CenteredLeft, CenteredRight, CenteredTop, CenteredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    public OmbrixButton() {}

    public OmbrixButton(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixButton(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateButtonGUIObject(moduleID);
    }

    // @native-methods
}

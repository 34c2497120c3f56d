package ombrix.core;

public class OmbrixButton extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /**
     * The value changed. From the host (fromModule false, message thread) the module's Notify hears Button_Changed (toggle buttons too)
     * with the new value; the module's own change (fromModule true) shows on the panel and is not reported back.
     */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
        if (fromModule)
            ShowValueFromModule(newValue);
        else
            NotifyModule(OmbrixModule.ModuleNotifications.Button_Changed, newValue, 0, 0, 0, null);
    }

    public double GetValue()
    {
        return value;
    }

    // Drag mode, message thread: each step of a sweep reaches the module's
    // Notify as Control_DragStart, Control_DragOn, Control_DragOff or
    // Control_DragEnd; on and off carry the button the sweep started on.

    /** Drag mode: the press on this button started a sweep. */
    public void OnDragStart() { NotifyModule(OmbrixModule.ModuleNotifications.Control_DragStart, 0.0, 0, 0, 0, null); }
    /** Drag mode: a sweep started on the source entered this button. */
    public void OnDragOn(OmbrixButton source) { NotifyModule(OmbrixModule.ModuleNotifications.Control_DragOn, 0.0, 0, 0, 0, source); }
    /** Drag mode: a sweep started on the source left this button. */
    public void OnDragOff(OmbrixButton source) { NotifyModule(OmbrixModule.ModuleNotifications.Control_DragOff, 0.0, 0, 0, 0, source); }
    /** Drag mode: the press that started the sweep ended. */
    public void OnDragEnd() { NotifyModule(OmbrixModule.ModuleNotifications.Control_DragEnd, 0.0, 0, 0, 0, null); }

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

    public void ShowOverlay(boolean show) { _ShowOverlay(show); }
    public void SetImageOverlay(String overlayName) { _SetImageOverlay(overlayName); }
    public void SetButtonStateImageOverlay(String overlayName, ButtonState state) { _SetButtonStateImageOverlay(overlayName, state.ordinal()); }
    public void SetOverlayText(String text) { _SetOverlayText(text); }
    public void SetOverlayTextFont(String typeface, int height, boolean bold, boolean italic) { _SetOverlayTextFont(typeface, height, bold, italic); }
    public void SetOverlayTextColor(java.awt.Color c) { _SetOverlayTextColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetOverlayStateTextColor(java.awt.Color c, ButtonState state) { _SetOverlayStateTextColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha(), state.ordinal()); }
    public void SetOverlayArea(int x, int y, int width, int height) { _SetOverlayArea(x, y, width, height); }
    public void SetOverlayTextJustification(Justification justification) { _SetOverlayTextJustification(justification); }
    public void SetAutoRepeat(boolean repeat) { _SetAutoRepeat(repeat); }
    public void SetDragMode(boolean dragMode) { _SetDragMode(dragMode); }

    // @native-methods
}

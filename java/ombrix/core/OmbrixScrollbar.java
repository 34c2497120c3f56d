package ombrix.core;

public class OmbrixScrollbar extends OmbrixComponent
{
    /** The user moved the scroll bar (message thread): the module's Notify hears Scrollbar_Position with it. */
    public void OnChange(int position)
    {
        NotifyModule(OmbrixModule.ModuleNotifications.Scrollbar_Position, position, position, 0, 0, null);
    }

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

    public void SetRange(int minimum, int maximum) { _SetRange(minimum, maximum); }
    public void SetThumbSize(int size) { _SetThumbSize(size); }
    public void SetSingleStepSize(int size) { _SetSingleStepSize(size); }
    public void ScrollTo(int position) { _ScrollTo(position); }
    public void SetThumbColor(int red, int green, int blue, int alpha) { _SetThumbColor(red, green, blue, alpha); }
    public void SetBackgroundColor(int red, int green, int blue, int alpha) { _SetBackgroundColor(red, green, blue, alpha); }
    public void SetThumbCornerSize(double size) { _SetThumbCornerSize(size); }

    // @native-methods
}

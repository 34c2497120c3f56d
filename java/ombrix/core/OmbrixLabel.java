package ombrix.core;

public class OmbrixLabel extends OmbrixComponent
{
    public enum Justification { Left, Right, HorizCentered, Top, Bottom, VertCentered, HorizJustified, Centered, CenteredLeft, CenteredRight, CenteredTop, CenteredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    protected volatile String text = "";
    /** The text the module last put on the panel, until the panel hands it back. */
    private String textFromModule = null;

    /**
     * The text changed. The host calls it with notifyHost false when the user edited the text (message thread), and
     * the module's Notify hears Label_Changed with the text; the module sets its own text with notifyHost true, which
     * shows it on the panel. The panel hands every change of its text back, the module's own too: that one is not
     * reported to Notify.
     */
    public void SetText(String newText, boolean notifyHost)
    {
        String t = newText != null ? newText : "";
        text = t;
        if (notifyHost)
        {
            synchronized (this) { textFromModule = t; }
            SetNativeText(t);
            return;
        }
        boolean ownChangeComingBack;
        synchronized (this)
        {
            ownChangeComingBack = t.equals(textFromModule);
            textFromModule = null;
        }
        if (! ownChangeComingBack)
            NotifyModule(OmbrixModule.ModuleNotifications.Label_Changed, 0.0, 0, 0, 0, t);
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

    public void SetJustificationFlags(Justification flags) { _SetJustificationFlags(flags); }
    public void SetFont(String typeface, int height, boolean bold, boolean italic) { _SetFont(typeface, height, bold, italic); }
    public void SetColor(java.awt.Color c) { SetTextColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetBkColor(java.awt.Color c) { SetBackgroundColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetBorderColor(java.awt.Color c) { SetZeBorderColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetEditTextColor(java.awt.Color c) { SetZeEditTextColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetEditBackColor(java.awt.Color c) { SetZeEditBackColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetEditOutlineColor(java.awt.Color c) { SetZeEditOutlineColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }
    public void SetIsNumberEditor(boolean isNumberEditor) { _SetIsNumberEditor(isNumberEditor); }
    public void SetNumberEditorRange(int minimum, int maximum) { _SetNumberEditorRange(minimum, maximum); }
    public void SetNumberEditorInterval(int interval) { _SetNumberEditorInterval(interval); }
    public void SetNumberEditorUsesMouseWheel(boolean usesWheel) { _SetNumberEditorUsesMouseWheel(usesWheel); }
    public void SetHasCustomTextHoverColor(boolean hasHoverColor) { _SetHasCustomTextHoverColor(hasHoverColor); }
    public void SetTextHoverColor(java.awt.Color c) { _SetTextHoverColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }

    // @native-methods
}

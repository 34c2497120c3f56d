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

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

    // @native-methods
}

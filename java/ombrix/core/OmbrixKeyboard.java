package ombrix.core;

public class OmbrixKeyboard extends OmbrixComponent
{
    public enum KeyboardOrientation { Horizontal, VerticalLeft, VerticalRight }

    public OmbrixKeyboard() {}

    public OmbrixKeyboard(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}

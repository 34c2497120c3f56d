package ombrix.core;

public class OmbrixKeyboard extends OmbrixComponent
{
    public enum KeyboardOrientation { Horizontal, VerticalLeft, VerticalRight }

    public OmbrixKeyboard() {}

    public OmbrixKeyboard(OmbrixModule module)
    {
        super(module);
    }

    /** A note the user switched on. */
    public void OnNoteOn(int note) {}
    /** A note the user switched off. */
    public void OnNoteOff(int note) {}

    // @native-methods
}

package ombrix.core;

public class OmbrixKeyboard extends OmbrixComponent
{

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

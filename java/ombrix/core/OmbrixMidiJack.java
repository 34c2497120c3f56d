package ombrix.core;

/** A MIDI jack on a module's panel. */
public class OmbrixMidiJack extends Jack
{
    public OmbrixMidiJack(String name, String displayName, OmbrixModule module, JackType type)
    {
        super(name, displayName, module, type);
    }
}

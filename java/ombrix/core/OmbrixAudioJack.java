package ombrix.core;

/** A mono audio jack on a module's panel. */
public class OmbrixAudioJack extends Jack
{
    public OmbrixAudioJack(String name, String displayName, OmbrixModule module, JackType type)
    {
        super(name, displayName, module, type);
    }
}

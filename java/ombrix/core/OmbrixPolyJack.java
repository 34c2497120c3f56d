package ombrix.core;

/** A poly jack on a module's panel. */
public class OmbrixPolyJack extends Jack
{
    public OmbrixPolyJack(String name, String displayName, OmbrixModule module, JackType type)
    {
        super(name, displayName, module, type);
    }
}

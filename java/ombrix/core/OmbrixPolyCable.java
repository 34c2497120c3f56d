package ombrix.core;

/** The Java side of a poly cable between two jacks. */
public class OmbrixPolyCable
{
    protected final OmbrixObjects objects;

    public OmbrixPolyCable(OmbrixObjects objects)
    {
        this.objects = objects;
    }
}

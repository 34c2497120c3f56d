package ombrix.core;

/** The Java side of a patch cable between two jacks; the base of every cable type. */
public class OmbrixCable
{
    protected final OmbrixObjects objects;

    public OmbrixCable(OmbrixObjects objects)
    {
        this.objects = objects;
    }
}

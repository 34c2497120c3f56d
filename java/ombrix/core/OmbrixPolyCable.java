package ombrix.core;

/** The Java side of a poly cable between two jacks. */
public class OmbrixPolyCable extends OmbrixCable
{
    public OmbrixPolyCable(OmbrixObjects objects)
    {
        super(objects);
    }
}

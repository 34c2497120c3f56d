package ombrix.core;

/** The Java side of a midi cable between two jacks. */
public class OmbrixMidiCable
{
    protected final OmbrixObjects objects;

    public OmbrixMidiCable(OmbrixObjects objects)
    {
        this.objects = objects;
    }
}

package ombrix.core;

/** The Java side of a midi cable between two jacks. */
public class OmbrixMidiCable extends OmbrixCable
{
    public OmbrixMidiCable(OmbrixObjects objects)
    {
        super(objects);
    }
}

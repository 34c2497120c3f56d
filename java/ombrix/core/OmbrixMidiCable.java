package ombrix.core;

/** The Java side of a midi cable between two jacks. */
public class OmbrixMidiCable extends OmbrixCable
{
    public OmbrixMidiCable(OmbrixObjects objects)
    {
        super(objects);
    }

    /** Non-zero when events passed since the host last asked. */
    public double GetHighValue()
    {
        return TakeHighValue() > 0.0 ? 1.0 : 0.0;
    }
}

package ombrix.core;

/** The Java side of an audio cable between two jacks. */
public class OmbrixAudioCable extends OmbrixCable
{
    public OmbrixAudioCable(OmbrixObjects objects)
    {
        super(objects);
    }

    /** The signal level the host shows as dots running along the cable; 0 when silent. */
    public double GetHighValue()
    {
        return TakeHighValue();
    }
}

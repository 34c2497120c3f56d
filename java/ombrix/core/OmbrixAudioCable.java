package ombrix.core;

/** The Java side of an audio cable between two jacks. */
public class OmbrixAudioCable extends OmbrixCable
{
    public OmbrixAudioCable(OmbrixObjects objects)
    {
        super(objects);
    }
}

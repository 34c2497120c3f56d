package ombrix.core;

/** The Java side of a audio cable between two jacks. */
public class OmbrixAudioCable
{
    protected final OmbrixObjects objects;

    public OmbrixAudioCable(OmbrixObjects objects)
    {
        this.objects = objects;
    }
}

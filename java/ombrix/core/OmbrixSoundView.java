package ombrix.core;

/** A sample sound that shows its waveform on the module's panel. */
public class OmbrixSoundView extends OmbrixSound
{
    public OmbrixSoundView() {}

    public OmbrixSoundView(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}

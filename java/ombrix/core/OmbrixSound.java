package ombrix.core;

/** A sample sound a module loads, plays through the host's sound mix and reads. */
public class OmbrixSound extends OmbrixComponent
{
    public OmbrixSound() {}

    public OmbrixSound(OmbrixModule module)
    {
        super(module);
    }

    /** The host started playing the sound. */
    public void OnSoundPlayback() {}

    /** The sound stopped, asked for or at its end. */
    public void OnSoundStop() {}

    // @native-methods
}

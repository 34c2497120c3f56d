package ombrix.core;

/** A sample sound a module loads, plays through the host's sound mix and reads. */
public class OmbrixSound extends OmbrixComponent
{
    public OmbrixSound() {}

    public OmbrixSound(OmbrixModule module)
    {
        super(module);
    }

    /** The host started playing the sound: the module's Notify hears SoundPlayback_Start, on the thread that started it. */
    public void OnSoundPlayback() { NotifyModule(OmbrixModule.ModuleNotifications.SoundPlayback_Start, 0.0, 0, 0, 0, null); }

    /** The sound stopped, asked for or at its end: the module's Notify hears SoundPlayback_End, on the thread that stopped it. */
    public void OnSoundStop() { NotifyModule(OmbrixModule.ModuleNotifications.SoundPlayback_End, 0.0, 0, 0, 0, null); }

    // @native-methods
}

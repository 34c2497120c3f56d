package ombrix.core;

public class OmbrixAudioDevice extends OmbrixComponent
{
    /** Called by the host on the audio thread with the device's buffers. */
    public void AudioDeviceCallback(java.nio.FloatBuffer[] inputs, java.nio.FloatBuffer[] outputs, int numSamples) {}

    public OmbrixAudioDevice() {}

    public OmbrixAudioDevice(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}

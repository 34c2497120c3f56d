package ombrix.core;

public class Jack extends OmbrixComponent
{
    public enum JackType { JackType_AudioInput, JackType_AudioOutput, JackType_MidiInput, JackType_MidiOutput, JackType_PolyInput, JackType_PolyOutput }

    public Jack() {}

    public Jack(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}

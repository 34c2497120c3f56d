package ombrix.core;

public class OmbrixPluginHost extends OmbrixComponent
{

    public OmbrixPluginHost() {}

    public OmbrixPluginHost(OmbrixModule module)
    {
        super(module);
    }

    /** Loads a plug-in file; index -1 lets the user choose among several. */
    public boolean Load(String path, int index) { return _Load(path, index); }
    /** Processes one block in place, a channel an array; always answers false. */
    public boolean ProcessSamples(float[] c0, float[] c1, float[] c2, float[] c3)
    {
        return _ProcessSamples(c0 != null ? c0 : EMPTY, c1 != null ? c1 : EMPTY, c2 != null ? c2 : EMPTY, c3 != null ? c3 : EMPTY);
    }
    /** Groups of four: status, data 1, data 2, sample offset. */
    public void SetMidiData(int[] events) { if (events != null) _SetMidiData(events); }
    public int[] GetMidiData() { return _GetMidiData(); }
    public int GetNumInputChannels() { return _GetNumChannels(true); }
    public int GetNumOutputChannels() { return _GetNumChannels(false); }
    /** 0 VST, 1 VST3, 2 AudioUnit: the format's default folder, or "". */
    public String GetPluginPath(int type) { return _GetPluginPath(type); }

    private static final float[] EMPTY = new float[0];

    // @native-methods
}

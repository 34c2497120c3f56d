package ombrix.core;

/** A patch socket on a module's panel: audio, MIDI or poly, input or output. */
public class Jack extends OmbrixComponent
{
    public enum JackType { JackType_AudioInput, JackType_AudioOutput, JackType_MidiInput, JackType_MidiOutput, JackType_PolyInput, JackType_PolyOutput }

    protected JackType jackType = JackType.JackType_AudioInput;
    protected volatile OmbrixCable cable = null;

    public Jack() {}

    public Jack(OmbrixModule module)
    {
        super(module);
    }

    /** Creates the jack's panel object on the module's panel. */
    public Jack(String name, String displayName, OmbrixModule module, JackType type)
    {
        super(module);
        componentName = name != null ? name : "";
        this.displayName = displayName != null ? displayName : "";
        jackType = type != null ? type : JackType.JackType_AudioInput;
        if (module != null)
            CreateJackGUIObject(moduleID, jackType);
    }

    public JackType GetJackType() { return jackType; }

    public boolean IsInput()
    {
        return jackType == JackType.JackType_AudioInput || jackType == JackType.JackType_MidiInput
            || jackType == JackType.JackType_PolyInput;
    }

    public boolean IsConnected() { return cable != null; }

    public OmbrixCable GetCable() { return cable; }

    /** The host plugged a cable into the jack (or replaced the one it held). */
    public void Connect(OmbrixCable cable)
    {
        this.cable = cable;
    }

    /** The host unplugged the jack's cable. */
    public void Disconnect()
    {
        cable = null;
    }

    // @native-methods
}

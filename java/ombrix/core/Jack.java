package ombrix.core;

import java.util.ArrayList;
import java.util.List;
import javax.sound.midi.ShortMessage;

/** A patch socket on a module's panel: audio, MIDI or poly, input or output. */
public class Jack extends OmbrixComponent
{
    public enum JackType { JackType_AudioInput, JackType_AudioOutput, JackType_MidiInput, JackType_MidiOutput, JackType_PolyInput, JackType_PolyOutput }

    protected JackType jackType = JackType.JackType_AudioInput;
    protected volatile OmbrixCable cable = null;
    /** What an output jack carries this sample: a voltage, one per poly voice, or MIDI messages. */
    protected volatile double value = 0.0;
    protected final double[] polyValues = new double[OmbrixObjects.MAX_POLY_VOICES];
    protected final ArrayList<ShortMessage> messages = new java.util.ArrayList<>();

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
        if (cable != null && ! IsInput())
            cable.source = this;
    }

    /** The host unplugged the jack's cable. */
    public void Disconnect()
    {
        OmbrixCable old = cable;
        if (old != null && old.source == this)
            old.source = null;
        cable = null;
    }

    /** An output jack's value for this sample. */
    public void SetValue(double newValue)
    {
        value = newValue;
        OmbrixCable c = cable;
        if (c != null)
            c.ReportValue(newValue);
    }

    /** An input jack reads what the output at the cable's other end carries (0 unplugged); an output its own value. */
    public double GetValue()
    {
        if (! IsInput())
            return value;
        OmbrixCable c = cable;
        return c != null ? c.GetSourceValue() : 0.0;
    }

    public void SetPolyValue(int voice, double newValue)
    {
        if (voice >= 0 && voice < polyValues.length)
            polyValues[voice] = newValue;
    }

    public double GetPolyValue(int voice)
    {
        if (voice < 0 || voice >= polyValues.length)
            return 0.0;
        if (! IsInput())
            return polyValues[voice];
        OmbrixCable c = cable;
        return c != null ? c.GetSourcePolyValue(voice) : 0.0;
    }

    /** MIDI: an output jack's messages of this sample; an input jack sees those of the output it is plugged into. */
    public List<ShortMessage> GetMessages()
    {
        if (! IsInput())
            return messages;
        OmbrixCable c = cable;
        if (c == null)
            return java.util.Collections.emptyList();
        return c.GetSourceMessages();
    }

    public void AddMessage(ShortMessage message)
    {
        messages.add(message);
        OmbrixCable c = cable;
        if (c != null)
            c.ReportValue(1.0);
    }

    public void ClearMessages()
    {
        messages.clear();
    }

    // @native-methods
}

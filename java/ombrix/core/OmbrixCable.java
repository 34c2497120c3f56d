package ombrix.core;

import java.util.ArrayList;
import java.util.List;
import javax.sound.midi.ShortMessage;

/** The Java side of a patch cable between two jacks; the base of every cable type. */
public class OmbrixCable
{
    protected final OmbrixObjects objects;
    /** The cable's ID in the host, set when the host makes the cable; 0 for a cable of Java's own. */
    public long componentID = 0;
    /** The largest signal magnitude seen since the host last asked; written by the module's processing. */
    protected volatile double highValue = 0.0;
    /** The output jack the cable is plugged into, or null. */
    protected volatile Jack source = null;

    public OmbrixCable(OmbrixObjects objects)
    {
        this.objects = objects;
    }

    /** The processing reports what passed through the cable. */
    public void ReportValue(double value)
    {
        double magnitude = Math.abs(value);
        if (magnitude > highValue)
            highValue = magnitude;
    }

    public Jack GetSource() { return source; }

    /** What the output end carries this sample; 0 with no output plugged in. */
    public double GetSourceValue()
    {
        Jack s = source;
        return s != null ? s.value : 0.0;
    }

    public double GetSourcePolyValue(int voice)
    {
        Jack s = source;
        return s != null && voice >= 0 && voice < s.polyValues.length ? s.polyValues[voice] : 0.0;
    }

    public List<ShortMessage> GetSourceMessages()
    {
        Jack s = source;
        if (s == null)
            return java.util.Collections.emptyList();
        return s.messages;
    }

    /** The level since the last call, which starts a new period. */
    protected double TakeHighValue()
    {
        double value = highValue;
        highValue = 0.0;
        return value;
    }
}

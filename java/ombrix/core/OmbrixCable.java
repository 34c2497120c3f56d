package ombrix.core;

/** The Java side of a patch cable between two jacks; the base of every cable type. */
public class OmbrixCable
{
    protected final OmbrixObjects objects;
    /** The largest signal magnitude seen since the host last asked; written by the module's processing. */
    protected volatile double highValue = 0.0;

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

    /** The level since the last call, which starts a new period. */
    protected double TakeHighValue()
    {
        double value = highValue;
        highValue = 0.0;
        return value;
    }
}

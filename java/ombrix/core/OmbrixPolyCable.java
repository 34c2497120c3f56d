package ombrix.core;

/** The Java side of a poly cable between two jacks. */
public class OmbrixPolyCable extends OmbrixCable
{
    public OmbrixPolyCable(OmbrixObjects objects)
    {
        super(objects);
    }

    /** The loudest voice's level since the host last asked; 0 when silent. */
    public double GetHighValue()
    {
        return TakeHighValue();
    }
}

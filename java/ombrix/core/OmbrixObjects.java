package ombrix.core;

/** The Java side of the host's record of shared objects. */
public class OmbrixObjects
{
    private static int numberOfMixThreads = 1;

    /** Address of the host record; read by every SDK object's natives. */
    public final long ombrixObjects;
    private int numberOfPolyVoices = 1;
    private final int[] highestBusChannels = new int[8];
    private boolean destroyed = false;

    public OmbrixObjects(long record)
    {
        ombrixObjects = record;
    }

    public static void SetNumberOfMixThreads(int count)
    {
        numberOfMixThreads = Math.max(1, count);
    }

    public static int GetNumberOfMixThreads()
    {
        return numberOfMixThreads;
    }

    public void SetNumberOfPolyVoices(int voices)
    {
        numberOfPolyVoices = Math.max(1, voices);
    }

    public int GetNumberOfPolyVoices()
    {
        return numberOfPolyVoices;
    }

    public void SetHighestBusChannel(int busType, int channel)
    {
        if (busType >= 0 && busType < highestBusChannels.length)
            highestBusChannels[busType] = channel;
    }

    public int GetHighestBusChannel(int busType)
    {
        return busType >= 0 && busType < highestBusChannels.length ? highestBusChannels[busType] : 0;
    }

    public void Destroy()
    {
        destroyed = true;
    }

    public boolean IsDestroyed()
    {
        return destroyed;
    }
}

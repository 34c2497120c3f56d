package ombrix.core;

/** Constants and conversions shared by the SDK and the host. */
public final class Values
{
    /** Version of the SDK's programming interface. */
    public static int API_VERSION = 1;

    /**
     * The rate every module runs at, in samples per second. The engine always
     * processes at this rate (the host resamples from and to the audio
     * device), so it holds for the whole life of the module.
     */
    public static final double SampleRate = 48000.0;
    /** The length of one sample in milliseconds. */
    public static final double MsPerSample = 1000.0 / SampleRate;
    /** The number of samples in one millisecond. */
    public static final double SamplesPerMs = SampleRate / 1000.0;

    /** Pi and half of it, for module arithmetic. */
    public static final double PI = Math.PI;
    public static final double HALF_PI = Math.PI / 2.0;
    private Values() {}

    /** Parses a decimal number the way module authors type it; 0 when unreadable. */
    public static double ParseStringToDouble(String text)
    {
        if (text == null)
            return 0.0;
        try
        {
            return Double.parseDouble(text.trim().replace(',', '.'));
        }
        catch (NumberFormatException e)
        {
            return 0.0;
        }
    }
}

package ombrix.core;

/** Constants and conversions shared by the SDK and the host. */
public final class Values
{
    /** Version of the SDK's programming interface. */
    public static int API_VERSION = 1;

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

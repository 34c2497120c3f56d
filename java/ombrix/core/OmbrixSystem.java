package ombrix.core;

/** Process-wide services of the host program. */
public final class OmbrixSystem
{
    private static boolean initialized = false;

    private OmbrixSystem() {}

    /** Called once by the host after the natives are bound. */
    public static void InitializeApplication()
    {
        initialized = true;
    }

    public static boolean IsInitialized()
    {
        return initialized;
    }

    // @native-methods
}

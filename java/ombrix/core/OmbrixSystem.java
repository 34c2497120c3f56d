package ombrix.core;

/** Process-wide services of the host program. */
public final class OmbrixSystem
{
    private static boolean initialized = false;

    private OmbrixSystem() {}

    /** Called once by the host after the natives are bound. */
    public static void InitializeApplication()
    {
        // From now on a module thread that ends in an exception says so in
        // the log instead of vanishing without a word.
        UncaughtExceptionReport.Install();
        initialized = true;
    }

    public static boolean IsInitialized()
    {
        return initialized;
    }

    // @native-methods
}

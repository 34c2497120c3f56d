package ombrix.core;

/**
 * What happens to an exception that no code catches in a thread: the stack
 * trace goes to the standard error as the virtual machine itself would write
 * it, and two lines go to the host's log, which shows them to the author:
 * the exception's own text, and where it was thrown. The thread ends; the rest of the
 * program goes on.
 */
final class UncaughtExceptionReport implements Thread.UncaughtExceptionHandler
{
    private UncaughtExceptionReport() {}

    /** Becomes the process's default handler, unless one is set already. */
    static void Install()
    {
        if (Thread.getDefaultUncaughtExceptionHandler() == null)
            Thread.setDefaultUncaughtExceptionHandler (new UncaughtExceptionReport());
    }

    @Override
    public void uncaughtException (Thread thread, Throwable thrown)
    {
        // A thread stopped on purpose is not an error, as without a handler.
        if (thrown instanceof ThreadDeath)
            return;

        final String threadName = thread != null ? thread.getName() : "?";
        synchronized (System.err)
        {
            System.err.print ("Exception in thread \"" + threadName + "\" ");
            thrown.printStackTrace (System.err);
        }

        try
        {
            // Threads that fail at the same moment report one after the
            // other: each report's two lines stay together in the log.
            final String place = TopPlace (thrown);
            synchronized (UncaughtExceptionReport.class)
            {
                OmbrixSystem.LogError ("ERROR: Exception in thread \"" + threadName + "\" " + thrown);
                if (place != null)
                    OmbrixSystem.LogError ("    at " + place);
            }
        }
        catch (Throwable notBound)
        {
            // Without the host's log the trace above is all there is.
        }
    }

    /** Where the exception was thrown: its top frame, as class.method(file:line); null when it has none. */
    static String TopPlace (Throwable thrown)
    {
        final StackTraceElement[] frames = thrown.getStackTrace();
        return frames != null && frames.length > 0 && frames[0] != null ? Place (frames[0]) : null;
    }

    private static String Place (StackTraceElement frame)
    {
        final String file = frame.isNativeMethod() ? "Native Method"
                          : frame.getFileName() == null ? "Unknown Source"
                          : frame.getLineNumber() >= 0 ? frame.getFileName() + ":" + frame.getLineNumber()
                          : frame.getFileName();
        return frame.getClassName() + "." + frame.getMethodName() + "(" + file + ")";
    }
}

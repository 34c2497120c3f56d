package ombrix.core;

/**
 * What happens to an exception that no code catches in a thread: the stack
 * trace goes to the standard error as the virtual machine itself would write
 * it, and one line naming the exception and where it was thrown goes to the
 * host's log, which shows it to the author. The thread ends; the rest of the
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
            OmbrixSystem.LogError (ReportLine (threadName, thrown));
        }
        catch (Throwable notBound)
        {
            // Without the host's log the trace above is all there is.
        }
    }

    /** The line for the author: the exception's own text and the place of its top frame. */
    static String ReportLine (String threadName, Throwable thrown)
    {
        final StringBuilder line = new StringBuilder();
        line.append ("ERROR: Exception in thread \"").append (threadName).append ("\" ").append (thrown);
        final StackTraceElement[] frames = thrown.getStackTrace();
        if (frames != null && frames.length > 0 && frames[0] != null)
            line.append (", at ").append (Place (frames[0]));
        return line.toString();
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

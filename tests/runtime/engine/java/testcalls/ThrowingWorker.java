package testcalls;

// Starts a thread that ends in an exception nobody catches and waits for its
// end; the calling thread goes on.
public class ThrowingWorker
{
    public static boolean RunAndWait() throws InterruptedException
    {
        Thread worker = new Thread(() -> {
            throw new IllegalArgumentException("the worker fails");
        }, "Worker-Alpha");
        worker.start();
        worker.join();
        return true;
    }
}

package testcalls;

import java.util.concurrent.CountDownLatch;

// Starts workers that all throw at the same moment an exception nobody
// catches, and waits for their end.
public class ThrowingWorkers
{
    public static boolean RunAndWait (int count) throws InterruptedException
    {
        final CountDownLatch start = new CountDownLatch (1);
        Thread[] workers = new Thread[count];
        for (int i = 0; i < count; ++i)
        {
            workers[i] = new Thread (() -> {
                try { start.await(); } catch (InterruptedException e) { return; }
                throw new IllegalStateException ("worker " + Thread.currentThread().getName() + " fails");
            }, "Worker-" + i);
            workers[i].start();
        }
        start.countDown();
        for (Thread worker : workers)
            worker.join();
        return true;
    }
}
